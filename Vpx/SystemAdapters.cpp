// The adapter list from GetAdaptersInfo: first with a buffer of 648 bytes (room for one adapter), then
// with the size the system asks for.
#include "Vpx/portable/IAdapterSource.h"

#include "classlib/AfxWin.h"

#include <iphlpapi.h>

#include <memory>
#include <new>

namespace {

class SystemAdapterSource : public IAdapterSource {
public:
    bool List(std::vector<AdapterEntry>& entries) override {
        entries.clear();
        ULONG size = 648;
        std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size]);
        if (!buffer) return false;
        DWORD result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.get()), &size);
        if (result == ERROR_BUFFER_OVERFLOW) {
            buffer.reset(new (std::nothrow) unsigned char[size]);
            if (!buffer) return false;
            result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.get()), &size);
        }
        if (result != NO_ERROR) return true;
        for (auto* adapter = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.get()); adapter;
             adapter = adapter->Next)
            for (IP_ADDR_STRING* address = &adapter->IpAddressList; address; address = address->Next)
                entries.push_back({Bounded(address->IpAddress.String), Bounded(address->IpMask.String)});
        return true;
    }

private:
    static std::string Bounded(const char (&text)[16]) {
        size_t n = 0;
        while (n < sizeof text && text[n]) ++n;
        return std::string(text, n);
    }
};

} // namespace

IAdapterSource& SystemAdapters() {
    static SystemAdapterSource source;
    return source;
}
