#include "VpxMain/base/portable/DataFilePath.h"

#include "VpxMain/base/portable/IMultiCoreServices.h"

#include <utility>

namespace {

// Splits base\folder\file at the last two "\"; false when there are fewer, or a part is longer than the
// 255 characters a path part may have.
bool SplitFolderPath(std::u16string_view path, std::u16string_view& base, std::u16string_view& folder,
                     std::u16string_view& file) {
    std::size_t last = path.rfind(u'\\');
    if (last == std::u16string_view::npos || last == 0) return false;
    std::size_t prev = path.rfind(u'\\', last - 1);
    if (prev == std::u16string_view::npos) return false;
    base = path.substr(0, prev);
    folder = path.substr(prev + 1, last - prev - 1);
    file = path.substr(last + 1);
    return base.size() <= 255 && folder.size() <= 255 && file.size() <= 255;
}

int Deliver(std::u16string&& result, std::u16string& out, std::size_t capacity) {
    if (result.size() + 1 > capacity) return 0;
    out = std::move(result);
    return 1;
}

} // namespace

int MakeEnglishFilePath(std::u16string_view path, std::u16string& out, std::size_t capacity) {
    std::u16string_view base, folder, file;
    if (!SplitFolderPath(path, base, folder, file)) return 0;
    std::u16string result(base);
    result += u"\\EN\\";
    result += file;
    return Deliver(std::move(result), out, capacity);
}

int MakeModelFilePath(std::u16string_view path, std::u16string& out, std::size_t capacity) {
    std::u16string_view base, folder, file;
    if (!SplitFolderPath(path, base, folder, file)) return 0;
    int type = MultiCoreServices().GetControllerType();
    std::u16string result(base);
    result += type == 1 ? u"\\KTR5000\\" : type == 2 ? u"\\KTR5000micro\\" : u"\\KTR5100micro\\";
    result += folder;
    result += u'\\';
    result += file;
    return Deliver(std::move(result), out, capacity);
}
