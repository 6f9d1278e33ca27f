// The working set of the ladder control: the line store, its preview copy, the change flags and the loaded
// flag. The control and its layers (file, input) share one core as a virtual base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Rqd32/model/ILadderHost.h"
#include "Rqd32/model/LadderLineStore.h"

// Change flags of the core.
inline constexpr std::uint16_t kChangeLine = 0x01;         // the grid holds an edit that is not stored
inline constexpr std::uint16_t kChangeLadder = 0x02;       // a line was stored, inserted, pasted or deleted
inline constexpr std::uint16_t kChangeSystem = 0x04;       // header: name, system registers, alarm texts
inline constexpr std::uint16_t kChangeCompile = 0x08;      // compiled into the image
inline constexpr std::uint16_t kChangeLoadedBinary = 0x10; // the ladder came from an image
inline constexpr std::uint16_t kChangeRelayName = 0x20;    // relay names changed

// Windows headers turn LoadImage into a macro; the member keeps its name in every translation unit.
#pragma push_macro("LoadImage")
#undef LoadImage

class CLadderCore {
public:
    CLadderCore();
    virtual ~CLadderCore();
    CLadderCore(const CLadderCore &) = delete;
    CLadderCore &operator=(const CLadderCore &) = delete;

    void SetHost(ILadderHost *host) { m_host = host; }

    // Splits an image into the store and sets the preview's scroll range for the current section. An image
    // that is not in the ladder format gives kErrImageFormat and changes nothing.
    std::int16_t LoadImage(const std::uint8_t *image, std::size_t imageBytes);

    LadderLineStore &Store() { return *m_store; }
    const LadderLineStore &Store() const { return *m_store; }
    LadderLineStore &PreviewStore() { return *m_preview; }

    bool IsLoaded() const { return m_loaded; }

    std::uint16_t ChangeFlags() const { return m_changeFlags; }
    void SetChangeFlags(std::uint16_t bits) {
        m_changeFlags = static_cast<std::uint16_t>(m_changeFlags | bits);
    }
    void ClearChangeFlags(std::uint16_t bits) {
        m_changeFlags = static_cast<std::uint16_t>(m_changeFlags & ~bits);
    }
    // A line was stored: the grid matches the store again and the ladder differs from the image.
    void SetLineStored();
    bool IsLineAltFlag() const { return m_changeFlags & kChangeLine; }
    bool IsLadderAltFlag() const { return m_changeFlags & kChangeLadder; }
    bool IsSystemAltFlag() const { return m_changeFlags & kChangeSystem; }
    bool IsCompileAltFlag() const { return m_changeFlags & kChangeCompile; }
    bool IsLoadBinaryLadder() const { return m_changeFlags & kChangeLoadedBinary; }
    bool IsLoadTextLadder() const { return !IsLoadBinaryLadder(); }
    bool IsRelayNameAltFlag() const { return m_changeFlags & kChangeRelayName; }

    std::int32_t GetTotalStepNum() const { return ::GetTotalStepNum(*m_store); }
    std::int32_t GetTotalLineNum() const { return ::GetTotalLineNum(*m_store); }
    std::int32_t GetCurrentStepNo() const { return ::GetCurrentStepNo(*m_store); }
    std::int32_t GetCurrentLineNo() const { return ::GetCurrentLineNo(*m_store); }
    std::int32_t GetTotalStepNumEx() const { return ::GetTotalStepNumEx(*m_store); }
    std::int32_t GetMaxStepNum() const { return ::GetMaxStepNum(); }
    std::int32_t GetCurrentLadderType() const { return ::GetCurrentLadderType(*m_store); }
    bool IsSystemLadType() const { return ::IsSystemLadType(*m_store); }
    bool IsUserLadType() const { return ::IsUserLadType(*m_store); }

protected:
    ILadderHost *m_host = nullptr;
    std::unique_ptr<LadderLineStore> m_store;
    std::unique_ptr<LadderLineStore> m_preview;
    std::uint16_t m_changeFlags = 0;
    bool m_loaded = false;
};

#pragma pop_macro("LoadImage")
