// A built program or DLL loaded for its resources only, as the tests read the shipped programs' own
// resources (dialog templates, string tables) the way the system does.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class ResourceModule {
public:
    explicit ResourceModule(const wchar_t* path)
        : m_module(LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {
    }
    ~ResourceModule() {
        if (m_module) FreeLibrary(m_module);
    }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HMODULE Handle() const { return m_module; }

    // Every resource of a type, by name (an id, or a string in UTF-8), with its bytes.
    struct Resource {
        std::string name;
        const BYTE* data;
        DWORD size;
    };
    std::vector<Resource> OfType(const wchar_t* type) const {
        std::vector<Resource> found;
        if (!m_module) return found;
        EnumResourceNamesW(
            m_module, type,
            [](HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR list) -> BOOL {
                HRSRC info = FindResourceW(module, name, type);
                HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
                if (!loaded) return TRUE;
                reinterpret_cast<std::vector<Resource>*>(list)->push_back(
                    {Name(name), static_cast<const BYTE*>(LockResource(loaded)),
                     SizeofResource(module, info)});
                return TRUE;
            },
            reinterpret_cast<LONG_PTR>(&found));
        return found;
    }

private:
    static std::string Name(LPCWSTR name) {
        if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<ULONG_PTR>(name));
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
        std::string text(bytes > 0 ? bytes - 1 : 0, '\0');
        if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, name, -1, text.data(), bytes, nullptr, nullptr);
        return text;
    }
    HMODULE m_module;
};
