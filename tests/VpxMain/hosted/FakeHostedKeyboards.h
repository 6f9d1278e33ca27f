// The hosting windows' keyboard for tests: records each opening's set-up and owner, and answers as the
// operator would, posting an InputResult to the owner. A modal run records its steps in `events`, calls
// `duringRun` (the operator's or the pendant's act) and pumps until the keyboard is closed.
#pragma once
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/hosted/IHostedKeyboard.h"
#include "shared/PostedItems.h"
#include "tests/support/MessagePump.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

struct FakeKeyboards {
    struct Keyboard final : IHostedKeyboard {
        FakeKeyboards* all;
        bool ranModal = false;
        explicit Keyboard(FakeKeyboards* a) : all(a) {}
        ~Keyboard() override {
            if (ranModal) all->events.push_back("deleted");
        }
        bool Open(CWnd* owner, const HostedKeyboardSetup& setup) override {
            all->owner = owner->m_hWnd;
            all->setups.push_back(setup);
            all->open = true;
            return true;
        }
        INT_PTR RunModal(CWnd* owner, const HostedKeyboardSetup& setup) override {
            Open(owner, setup);
            ranModal = true;
            all->events.push_back("run");
            if (all->duringRun) all->duringRun();
            const bool closed = PumpPlainUntil([this] { return !all->open; });
            all->events.push_back(closed ? "ended" : "still running");
            all->open = false;
            return closed ? IDCANCEL : -1;
        }
        bool IsOpen() const override { return all->open; }
        void Close() override { all->open = false; }
    };
    std::vector<HostedKeyboardSetup> setups;
    HWND owner = nullptr;
    bool open = false;
    InputResult result{};
    std::vector<std::string> events;
    std::function<void()> duringRun;
    FakeKeyboards() {
        SetHostedKeyboardMaker([this] { return std::make_unique<Keyboard>(this); });
    }
    ~FakeKeyboards() { SetHostedKeyboardMaker(nullptr); }
    void Answer(const std::wstring& text, uint16_t endCode) {
        result = InputResult{};
        text.copy(result.text, std::size(result.text) - 1);
        result.endCode = endCode;
        ::PostMessageW(owner, WM_PP_INPUT_RESULT,
                       PostedItems<InputResult>::Add(std::make_unique<InputResult>(result)), 0);
    }
};
