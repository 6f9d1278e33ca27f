#include "VpxMain/base/portable/DataFilePath.h"
#include "tests/VpxMain/base/FakeCoreServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FilePaths, EnglishAndModelVariants) {
    FakeCoreServices core;
    struct {
        const char16_t* path;
        int type;
        const char16_t* english; // null: refused
        const char16_t* model;
    } cases[] = {
        {u"A\\B\\JP\\X.dat", 1, u"A\\B\\EN\\X.dat", u"A\\B\\KTR5000\\JP\\X.dat"},
        {u"A\\B\\X.dat", 2, u"A\\EN\\X.dat", u"A\\KTR5000micro\\B\\X.dat"},
        {u"A\\B\\X.dat", 7, u"A\\EN\\X.dat", u"A\\KTR5100micro\\B\\X.dat"},
        {u"\\B\\X.dat", 1, u"\\EN\\X.dat", u"\\KTR5000\\B\\X.dat"},
        {u"A\\X.dat", 1, nullptr, nullptr},
        {u"X.dat", 1, nullptr, nullptr},
        {u"\\X.dat", 1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        core.controllerType = c.type;
        std::u16string english = u"untouched", model = u"untouched";
        EXPECT_EQ(MakeEnglishFilePath(c.path, english, 260), c.english ? 1 : 0);
        EXPECT_EQ(english, c.english ? c.english : u"untouched");
        EXPECT_EQ(MakeModelFilePath(c.path, model, 260), c.model ? 1 : 0);
        EXPECT_EQ(model, c.model ? c.model : u"untouched");
    }
    // Parts longer than 255 characters and results beyond the capacity are refused.
    std::u16string out = u"untouched";
    std::u16string longPart(256, u'x');
    EXPECT_EQ(MakeEnglishFilePath(u"A\\B\\" + longPart, out, 1000), 0);
    EXPECT_EQ(MakeModelFilePath(longPart + u"\\B\\X.dat", out, 1000), 0);
    EXPECT_EQ(MakeEnglishFilePath(u"A\\B\\JP\\X.dat", out, 12), 0);
    EXPECT_EQ(out, u"untouched");
    EXPECT_EQ(MakeEnglishFilePath(u"A\\B\\JP\\X.dat", out, 13), 1);
}

} // namespace
