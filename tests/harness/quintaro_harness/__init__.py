"""What Quintaro's scripted tests, benchmarks, packaging checks and screenshot scripts share.

One module a job:

- checks:   how a test reports: "ok"/"FAIL" lines, a summary and the exit status
- poll:     waiting until something holds, or until something stops changing
- window:   the facts of the window (captions, verdicts, colours, sizes, task sentences,
            rectangles), read from window.json, which the JavaScript harness reads too
- desktop:  a private desktop: Xvfb, a D-Bus session bus, the accessibility bus, a private
            HOME; also a command that runs another command on such a desktop
- x11:      the window as an X11 desktop sees it: find, close, focus, keys, pictures
- atspi:    the window as a screen reader finds it on the accessibility bus
- listener: a stand-in for a screen reader, taking its events off the accessibility bus
- pictures: pictures through Pillow: from the X server, saved, counted, icon files checked
- ocr:      words read off a picture with Tesseract
- comparison: the command line of the benchmarks that compare programs on the screen

Found through PYTHONPATH, which CTest sets for every test (tests/harness/Harness.cmake) and
tests/harness/run sets for a script run by hand."""
