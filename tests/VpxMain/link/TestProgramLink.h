// A controller link registered as the program's link for the life of a test that has no application
// object, so that the windows under test press keys and read them through the plain functions
// (PendantKeys.h) as they do in the program, or through the views they are handed (Link()).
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
    // The link, for the windows that are handed its views.
    CControllerLink& Link() { return *m_link; }

private:
    std::unique_ptr<CControllerLink> m_link; // half a megabyte (the mailbox): not on the stack
};
