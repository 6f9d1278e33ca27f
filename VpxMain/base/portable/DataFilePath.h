// The language and model variants of a data file's path below the program folder: the English file
// beside a language's file, and the controller model's copy of a file.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A\B\JP\X.dat -> A\B\EN\X.dat. 1 done; 0 with `out` untouched when the path has fewer than two "\",
// a part longer than 255 characters, or a result that needs more than `capacity` characters with its
// terminator.
int MakeEnglishFilePath(std::u16string_view path, std::u16string& out, std::size_t capacity);
// A\B\X.dat -> A\<model>\B\X.dat with the model folder of the controller type. Results as above.
int MakeModelFilePath(std::u16string_view path, std::u16string& out, std::size_t capacity);
