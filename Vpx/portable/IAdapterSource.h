// The PC's IPv4 addresses, adapter by adapter, as the operating system reports them. The document reads
// them through this interface, so that a test can give it any list of adapters.
#pragma once
#include <string>
#include <vector>

struct AdapterEntry {
    std::string address; // dotted text
    std::string mask;
};

class IAdapterSource {
public:
    virtual ~IAdapterSource() = default;
    // Every address of every adapter in the order reported; false when memory ran out.
    virtual bool List(std::vector<AdapterEntry>& entries) = 0;
};

// The operating system's list (GetAdaptersInfo).
IAdapterSource& SystemAdapters();
