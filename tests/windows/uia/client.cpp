// What a screen reader does first, for the tests under Wine: finds a window by its title and
// asks it for its UI Automation provider through the system's client functions
// (UiaNodeFromHandle sends the window WM_GETOBJECT), then reads what it is asked for on
// standard input, one command a line, and answers on standard output:
//   window         the window's control type and name, as the provider gives them
//   quit
// It holds its connection to the window until it quits, as a screen reader does.
//
// Usage: client.exe TITLE   (first line of output: "connected" or "failed <reason>")

#include <ole2.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

DECLARE_HANDLE(HUIANODE);
using NodeFromHandle = HRESULT(WINAPI*)(HWND, HUIANODE*);
using GetPropertyValue = HRESULT(WINAPI*)(HUIANODE, int, VARIANT*);
using NodeRelease = BOOL(WINAPI*)(HUIANODE);

constexpr int ControlTypeProperty = 30003;
constexpr int NameProperty = 30005;

template <typename Function> Function Resolve(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

std::string Utf8(BSTR text) {
    if (text == nullptr) {
        return {};
    }
    int length = static_cast<int>(SysStringLen(text));
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

struct Uia {
    NodeFromHandle fromHandle;
    GetPropertyValue property;
    NodeRelease release;

    std::string Describe(HUIANODE node) const {
        std::string line;
        VARIANT value;
        VariantInit(&value);
        if (SUCCEEDED(property(node, ControlTypeProperty, &value)) && value.vt == VT_I4) {
            line += std::to_string(value.lVal);
        }
        VariantClear(&value);
        line += "\t";
        if (SUCCEEDED(property(node, NameProperty, &value)) && value.vt == VT_BSTR) {
            line += Utf8(value.bstrVal);
        }
        VariantClear(&value);
        return line;
    }
};

void Say(const std::string& line) { std::cout << line << std::endl; }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        Say("failed usage: client.exe TITLE");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    HMODULE library = LoadLibraryW((std::wstring(folder) + L"\\UIAutomationCore.dll").c_str());
    Uia uia{Resolve<NodeFromHandle>(library, "UiaNodeFromHandle"),
            Resolve<GetPropertyValue>(library, "UiaGetPropertyValue"),
            Resolve<NodeRelease>(library, "UiaNodeRelease")};
    if (library == nullptr || uia.fromHandle == nullptr || uia.property == nullptr ||
        uia.release == nullptr) {
        Say("failed the system has no UI Automation client functions");
        return 1;
    }
    int size = MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0);
    std::wstring title(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title.data(), size);
    HWND window = nullptr;
    for (int tries = 0; window == nullptr && tries < 600; ++tries) {
        window = FindWindowW(nullptr, title.c_str());
        if (window == nullptr) {
            Sleep(100);
        }
    }
    if (window == nullptr) {
        Say("failed no window titled " + std::string(argv[1]));
        return 1;
    }
    HUIANODE node = nullptr;
    HRESULT result = uia.fromHandle(window, &node);
    if (FAILED(result) || node == nullptr) {
        char code[16];
        std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
        Say(std::string("failed UiaNodeFromHandle ") + code);
        return 1;
    }
    Say("connected");
    std::string command;
    while (std::getline(std::cin, command)) {
        if (!command.empty() && command.back() == '\r') {
            command.pop_back();
        }
        if (command == "window") {
            Say("window\t" + uia.Describe(node));
        } else if (command == "quit") {
            break;
        } else {
            Say("unknown\t" + command);
        }
    }
    uia.release(node);
    CoUninitialize();
    return 0;
}
