// Common base of objects kept in object lists and maps: only a virtual destructor, so that a container
// of base pointers can delete what it holds.
#pragma once

class CObject {
public:
    virtual ~CObject() = default;
};
