// A controller link registered as the program's link for the life of a test that has no application
// object, so that the windows under test press keys and read them through the plain functions
// (PendantKeys.h) as they do in the program.
#pragma once
#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"

#include <memory>

class CTestProgramLink {
public:
    CTestProgramLink() : m_link(std::make_unique<CControllerLink>()) { SetProgramLink(m_link.get()); }
    ~CTestProgramLink() { SetProgramLink(nullptr); }
    CTestProgramLink(const CTestProgramLink&) = delete;
    CTestProgramLink& operator=(const CTestProgramLink&) = delete;

private:
    std::unique_ptr<CControllerLink> m_link; // half a megabyte (the mailbox): not on the stack
};
