// The pendant core's side of IMultiCoreServices: controller text in code page 932 with the language's
// special characters, the current language, the program folder and the controller type of the command
// line. The application installs it at start-up.
#pragma once
#include "VpxMain/base/portable/IMultiCoreServices.h"

class CMultiCoreServices final : public IMultiCoreServices {
public:
    explicit CMultiCoreServices(int controllerType) : m_controllerType(controllerType) {}

    bool ControllerTextToWide(std::string_view text, std::size_t maxChars, int languageId, bool twoByteCells,
                              std::u16string& wide, std::vector<int8_t>& cells) override;
    int GetLanguageId() override;
    int GetCharBytes() override;
    std::u16string GetProgramFolder() override;
    int GetControllerType() override { return m_controllerType; }
    std::u16string SystemTextToWide(std::string_view text) override;
    std::string WideToSystemText(std::u16string_view text) override;
    bool ReadWholeFile(std::u16string_view path, std::string& bytes) override;

private:
    int m_controllerType;
};
