// Identities of the ladder control's type library, interfaces and class, and its version.
#pragma once
#include <guiddef.h>

// {8A034B29-DF1F-4834-9E10-4F4B0F48DD32}
inline constexpr GUID LIBID_Rqd32Lib = {
    0x8A034B29, 0xDF1F, 0x4834, {0x9E, 0x10, 0x4F, 0x4B, 0x0F, 0x48, 0xDD, 0x32}};
// {FE4DA2DA-F200-4888-A60E-2244275DD092}
inline constexpr GUID DIID__DRqd32 = {
    0xFE4DA2DA, 0xF200, 0x4888, {0xA6, 0x0E, 0x22, 0x44, 0x27, 0x5D, 0xD0, 0x92}};
// {801A1EE7-A707-4930-812C-1507AD4190AC}
inline constexpr GUID DIID__DRqd32Events = {
    0x801A1EE7, 0xA707, 0x4930, {0x81, 0x2C, 0x15, 0x07, 0xAD, 0x41, 0x90, 0xAC}};
// {6C28EE73-0523-4D92-86A9-E0FEEE8E30B3}
inline constexpr GUID CLSID_Rqd32 = {
    0x6C28EE73, 0x0523, 0x4D92, {0x86, 0xA9, 0xE0, 0xFE, 0xEE, 0x8E, 0x30, 0xB3}};

// The system's stock property pages of fonts and colours.
// {0BE35200-8F91-11CE-9DE3-00AA004BB851}
inline constexpr GUID CLSID_Rqd32FontPage = {
    0x0BE35200, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
// {0BE35201-8F91-11CE-9DE3-00AA004BB851}
inline constexpr GUID CLSID_Rqd32ColorPage = {
    0x0BE35201, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

inline constexpr const wchar_t* kRqd32ProgId = L"RQD32.Rqd32Ctrl.2";
// Version of the type library, of the persisted properties and of the registry entries.
inline constexpr unsigned short kRqd32VersionMajor = 0;
inline constexpr unsigned short kRqd32VersionMinor = 1;
// 0x20191: activate when visible, set client site first, inside-out, cannot link inside, recompose on resize.
inline constexpr unsigned long kRqd32MiscStatus = 0x20191;
