// The program's one entry for the page: startWindow() attaches the window's behaviour to the
// page's elements and shows the first tasks.
Module["startWindow"] = () => _startWindow();
