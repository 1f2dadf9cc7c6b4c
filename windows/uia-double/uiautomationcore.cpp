// A stand-in for Windows' UIAutomationCore.dll with the functions Qt's UI
// Automation bridge resolves. It claims that a client listens, so that Qt
// raises its events, and writes down what a screen reader would be told:
// one line per event, "EVENT<tab>SENDER<tab>TEXT" in UTF-8, appended to the
// file that TAVIMO_UIA_LOG names. SENDER is the automation id of the element
// that raised it.
//   root          the window's element was asked for (WM_GETOBJECT); TEXT
//                 is the element's name
//   notification  UiaRaiseNotificationEvent; TEXT is its display string
// Wine's own library has no UiaRaiseNotificationEvent and no client to ask.

#include <uiautomationcore.h>

#include <windows.h>

#include <string>

namespace {

const PROPERTYID NamePropertyId = 30005;
const PROPERTYID AutomationIdPropertyId = 30011;

std::string utf8(const wchar_t *text, int length)
{
    if (!text || length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string utf8(BSTR text)
{
    return utf8(text, static_cast<int>(SysStringLen(text)));
}

// A text property of the element, asked of it as a client would.
std::string property(IRawElementProviderSimple *provider, PROPERTYID id)
{
    if (!provider)
        return {};
    VARIANT value;
    VariantInit(&value);
    std::string text;
    if (SUCCEEDED(provider->GetPropertyValue(id, &value)) && value.vt == VT_BSTR)
        text = utf8(value.bstrVal);
    VariantClear(&value);
    return text;
}

void record(const char *event, IRawElementProviderSimple *provider, const std::string &text)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"TAVIMO_UIA_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::string line =
        std::string(event) + '\t' + property(provider, AutomationIdPropertyId) + '\t' + text + '\n';
    // Opened for each line, so that a reader sees each as it comes.
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening()
{
    return TRUE;
}

__declspec(dllexport) LRESULT WINAPI
    UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, IRawElementProviderSimple *provider)
{
    record("root", provider, property(provider, NamePropertyId));
    return 0;
}

__declspec(dllexport) HRESULT WINAPI
    UiaHostProviderFromHwnd(HWND, IRawElementProviderSimple **provider)
{
    if (!provider)
        return E_INVALIDARG;
    *provider = nullptr;
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple *, PROPERTYID, VARIANT,
                                           VARIANT)
{
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple *, EVENTID)
{
    return S_OK;
}

// The kind and processing are enums of Windows 10's UIAutomationCoreApi.h,
// which MinGW's headers lack; passed as ints all the same.
__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple *provider,
                                                               int, int, BSTR displayString, BSTR)
{
    record("notification", provider, utf8(displayString));
    return S_OK;
}

} // extern "C"
