// A stand-in for Windows' UIAutomationCore.dll, for the test under Wine: Wine 8.0's library
// has no UiaRaiseNotificationEvent, so a program's notifications go nowhere there. Installed
// into a test's own Wine prefix (C:\windows\system32, loaded as "native"), it writes a line for
// every event a program raises into C:\uia-calls.txt and hands the calls on to Wine's own
// library, copied into the prefix as uiawine.dll; standin.def forwards every other function
// to it, so that clients still get the program's provider. It records what the program says;
// it never makes it up.
//
// Lines (UTF-8, tab-separated):
//   provider  <hwnd>                      a client asked a window for its provider
//   listening <0|1>                       the program asked whether clients listen
//   event     <event id>  <source>        UiaRaiseAutomationEvent
//   property  <property id>  <source>  <new value if a text>
//   notification  <kind>  <processing>  <source>  <display text>  <activity id>
// where <source> is "<control type id>:<name>" of the provider that raised it.

#include <ole2.h>
#include <uiautomationcore.h>
#include <windows.h>

#include <string>

namespace {

constexpr LONG RootObjectId = -25; // UiaRootObjectId: a client asks for the window's provider
constexpr PROPERTYID ControlTypeProperty = 30003;
constexpr PROPERTYID NameProperty = 30005;

void Record(const std::string& line);

HMODULE WineLibrary() {
    static HMODULE library = [] {
        HMODULE wine = LoadLibraryW(L"C:\\windows\\system32\\uiawine.dll");
        if (wine == nullptr) {
            Record("missing\tuiawine.dll\t" + std::to_string(GetLastError()));
        }
        return wine;
    }();
    return library;
}

template <typename Function> Function Wine(const char* name) {
    HMODULE library = WineLibrary();
    return library != nullptr
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
               : nullptr;
}

std::string Utf8(const wchar_t* text, int length = -1) {
    if (text == nullptr) {
        return {};
    }
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    if (length < 0 && !result.empty()) {
        result.pop_back(); // the terminating zero
    }
    // Tabs and line breaks would break the record's fields.
    for (char& c : result) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return result;
}

std::string Text(BSTR text) { return text != nullptr ? Utf8(text, SysStringLen(text)) : ""; }

void Record(const std::string& line) {
    static CRITICAL_SECTION lock = [] {
        CRITICAL_SECTION section;
        InitializeCriticalSection(&section);
        return section;
    }();
    EnterCriticalSection(&lock);
    HANDLE file = CreateFileW(L"C:\\uia-calls.txt", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        std::string data = line + "\n";
        DWORD written = 0;
        WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
        CloseHandle(file);
    }
    LeaveCriticalSection(&lock);
}

// "<control type>:<name>" as the provider itself gives them.
std::string Source(IRawElementProviderSimple* provider) {
    if (provider == nullptr) {
        return "none:";
    }
    std::string result;
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(provider->GetPropertyValue(ControlTypeProperty, &value)) && value.vt == VT_I4) {
        result = std::to_string(value.lVal);
    }
    VariantClear(&value);
    result += ":";
    if (SUCCEEDED(provider->GetPropertyValue(NameProperty, &value)) && value.vt == VT_BSTR) {
        result += Text(value.bstrVal);
    }
    VariantClear(&value);
    return result;
}

bool clientAsked = false;

} // namespace

#define EXPORT extern "C" __declspec(dllexport)

EXPORT LRESULT WINAPI UiaReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                                  IRawElementProviderSimple* provider) {
    using Function = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    if (static_cast<LONG>(lParam) == RootObjectId) {
        clientAsked = true;
        Record("provider\t" + std::to_string(reinterpret_cast<ULONG_PTR>(hwnd)));
    }
    auto wine = Wine<Function>("UiaReturnRawElementProvider");
    return wine != nullptr ? wine(hwnd, wParam, lParam, provider) : 0;
}

EXPORT HRESULT WINAPI UiaHostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple** provider) {
    using Function = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    auto wine = Wine<Function>("UiaHostProviderFromHwnd");
    return wine != nullptr ? wine(hwnd, provider) : E_NOTIMPL;
}

// Windows answers whether any client listens for events. Wine 8.0 always answers no, which
// would keep a program from raising anything; here a client that has asked a window for its
// provider counts as listening, as a screen reader would.
EXPORT BOOL WINAPI UiaClientsAreListening() {
    using Function = BOOL(WINAPI*)();
    auto wine = Wine<Function>("UiaClientsAreListening");
    BOOL listening = (wine != nullptr && wine()) || clientAsked;
    static BOOL recorded = -1;
    if (listening != recorded) {
        recorded = listening;
        Record("listening\t" + std::to_string(listening ? 1 : 0));
    }
    return listening;
}

EXPORT HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id) {
    using Function = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
    Record("event\t" + std::to_string(id) + "\t" + Source(provider));
    auto wine = Wine<Function>("UiaRaiseAutomationEvent");
    return wine != nullptr ? wine(provider, id) : S_OK;
}

EXPORT HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* provider,
                                                             PROPERTYID id, VARIANT oldValue,
                                                             VARIANT newValue) {
    using Function = HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT);
    Record("property\t" + std::to_string(id) + "\t" + Source(provider) + "\t" +
           (newValue.vt == VT_BSTR ? Text(newValue.bstrVal) : ""));
    auto wine = Wine<Function>("UiaRaiseAutomationPropertyChangedEvent");
    return wine != nullptr ? wine(provider, id, oldValue, newValue) : S_OK;
}

#ifndef STANDIN_WITHOUT_NOTIFICATIONS
// Wine 8.0 has no notifications to hand this on to: the record is all that happens.
EXPORT HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int kind,
                                                int processing, BSTR displayString,
                                                BSTR activityId) {
    Record("notification\t" + std::to_string(kind) + "\t" + std::to_string(processing) + "\t" +
           Source(provider) + "\t" + Text(displayString) + "\t" + Text(activityId));
    return S_OK;
}
#endif
