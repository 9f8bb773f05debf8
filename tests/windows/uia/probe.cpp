// A window of a few lines that raises UI Automation events the way Qt does, to show what the
// UI Automation library of a Wine prefix does with them, independent of Quintaro: it resolves
// the functions from the system's UIAutomationCore.dll at run time, answers a client's
// WM_GETOBJECT with a provider of its own (a Custom element named "Probe"), and once a client
// has asked, raises a focus event, a Value property change and, where the library has the
// function, a notification "Probe spricht". It says on standard output what it found and what
// each call returned, and ends after TIMEOUT seconds.
//
// Usage: probe.exe [TIMEOUT]

#include <ole2.h>
#include <uiautomationcore.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// WM_GETOBJECT carries this value in lParam when UI Automation asks for the window's provider;
// other values belong to other accessibility requests.
constexpr LONG RootObjectId = -25;
constexpr PROPERTYID ControlTypeProperty = 30003;
constexpr PROPERTYID NameProperty = 30005;
constexpr PROPERTYID ValueProperty = 30045;
constexpr EVENTID FocusChangedEvent = 20005;
constexpr int CustomControlType = 50025;
constexpr int NotificationKindOther = 4;
constexpr int ImportantMostRecent = 1;

using ReturnRawElementProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using ClientsAreListening = BOOL(WINAPI*)();
using RaiseAutomationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
using RaisePropertyChanged = HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT,
                                              VARIANT);
using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);

// Filled by main before the window exists, since the window procedure and the provider call
// through it unchecked. raiseNotification alone may stay null; the other five are required.
struct {
    ReturnRawElementProvider returnProvider;
    HostProviderFromHwnd hostProvider;
    ClientsAreListening listening;
    RaiseAutomationEvent raiseEvent;
    RaisePropertyChanged raiseProperty;
    RaiseNotification raiseNotification;
} uia;

// Null when the library does not export the name. The cast checks nothing, so Function must match
// the exported function's parameters and calling convention.
template <typename Function> Function Resolve(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so a program reading through a pipe sees each result when it happens
    // and not at the end.
    std::fflush(stdout);
}

std::string Hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(result));
    return text;
}

// UI Automation holds this object through COM references, but the count never deletes it: Release
// only returns the new number, so the global pointer stays valid whatever clients release.
class Provider final : public IRawElementProviderSimple {
public:
    explicit Provider(HWND window) : window_(window) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IRawElementProviderSimple) {
            *object = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&references_); }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    // Null with S_OK is the answer for a pattern that is not supported.
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        *pattern = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* value) override {
        // Leaves the value empty, which together with S_OK means the provider has nothing to say
        // on any other property.
        VariantInit(value);
        if (id == ControlTypeProperty) {
            value->vt = VT_I4;
            value->lVal = CustomControlType;
        } else if (id == NameProperty) {
            value->vt = VT_BSTR;
            // The caller owns this string and frees it when it clears the VARIANT.
            value->bstrVal = SysAllocString(L"Probe");
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        return uia.hostProvider(window_, host);
    }

private:
    HWND window_;
    LONG references_ = 1; // lives as long as the program
};

Provider* provider = nullptr;
bool clientAsked = false;
// Timer 1 repeats every 500 ms and is not stopped, so this flag is what keeps the events to a
// single round.
bool raised = false;

void RaiseEvents() {
    Say("listening " + std::to_string(uia.listening() ? 1 : 0));
    Say("event " + Hex(uia.raiseEvent(provider, FocusChangedEvent)));
    VARIANT old, now;
    VariantInit(&old);
    VariantInit(&now);
    now.vt = VT_BSTR;
    now.bstrVal = SysAllocString(L"Probe wert");
    Say("property " + Hex(uia.raiseProperty(provider, ValueProperty, old, now)));
    // The variants are passed by value, but their string still belongs to this function; the same
    // goes for the two strings freed below.
    VariantClear(&now);
    if (uia.raiseNotification != nullptr) {
        BSTR text = SysAllocString(L"Probe spricht \u00e4");
        BSTR activity = SysAllocString(L"");
        Say("notification " + Hex(uia.raiseNotification(provider, NotificationKindOther,
                                                        ImportantMostRecent, text, activity)));
        SysFreeString(text);
        SysFreeString(activity);
    } else {
        Say("notification missing");
    }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETOBJECT:
        // The cast keeps the low 32 bits, so -25 is recognised also when a 64-bit lParam arrives
        // as 0xFFFFFFE7 without sign extension.
        if (static_cast<LONG>(lParam) == RootObjectId) {
            if (!clientAsked) {
                clientAsked = true;
                Say("asked");
                // Raising the events from a timer lets this request be answered first; the client
                // is still waiting for the provider here.
                SetTimer(window, 1, 500, nullptr);
            }
            return uia.returnProvider(window, wParam, lParam, provider);
        }
        break;
    case WM_TIMER:
        if (wParam == 1 && !raised) {
            raised = true;
            RaiseEvents();
        } else if (wParam == 2) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    // Text that is no number gives 0, and SetTimer raises that to its shortest interval, so the
    // program ends almost at once.
    const int timeout = argc > 1 ? std::atoi(argv[1]) : 20;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    // Loaded by full path, so the system's library is taken and not a file of the same name beside
    // the program.
    HMODULE library = LoadLibraryW((std::wstring(folder) + L"\\UIAutomationCore.dll").c_str());
    if (library == nullptr) {
        Say("library missing");
        return 1;
    }
    uia.returnProvider = Resolve<ReturnRawElementProvider>(library, "UiaReturnRawElementProvider");
    uia.hostProvider = Resolve<HostProviderFromHwnd>(library, "UiaHostProviderFromHwnd");
    uia.listening = Resolve<ClientsAreListening>(library, "UiaClientsAreListening");
    uia.raiseEvent = Resolve<RaiseAutomationEvent>(library, "UiaRaiseAutomationEvent");
    uia.raiseProperty =
        Resolve<RaisePropertyChanged>(library, "UiaRaiseAutomationPropertyChangedEvent");
    uia.raiseNotification = Resolve<RaiseNotification>(library, "UiaRaiseNotificationEvent");
    if (uia.returnProvider == nullptr || uia.hostProvider == nullptr || uia.listening == nullptr ||
        uia.raiseEvent == nullptr || uia.raiseProperty == nullptr) {
        Say("library incomplete");
        return 1;
    }
    Say(std::string("UiaRaiseNotificationEvent ") +
        (uia.raiseNotification != nullptr ? "present" : "absent"));

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"UiaProbe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"UiaProbe", L"UIA-Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    provider = new Provider(window);
    // Timer 2 ends the program whether or not a client asks; timer 1 is started only by the first
    // request.
    SetTimer(window, 2, timeout * 1000, nullptr);
    MSG message;
    // GetMessageW gives 0 on WM_QUIT and -1 on an error; testing for more than 0 ends the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The exit code is 0 in both cases, so this line is what tells a run without a client from one
    // with.
    Say(clientAsked ? "done" : "no client asked");
    return 0;
}
