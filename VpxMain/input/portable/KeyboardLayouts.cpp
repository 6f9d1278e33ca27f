// The rows are written as the keyboard shows them, one token a place: a character, "·" for a blank place,
// a half-width kana followed by its mark for a key that types both, and [BS], [Esc], [Convert], [Enter],
// [PageN], [Space], [U+E000]. They are turned into key records at compile time, so a malformed row does
// not build.
#include "VpxMain/input/portable/KeyboardLayouts.h"

#include <string_view>

namespace {

// Lies above 0xFFFF, the limit at which KeyboardEngine::Press gives up, so a key made here types
// nothing while Ctrl is down.
constexpr uint32_t kNoCtrlCharacter = 0xFFFFFFFF;

using Geometry = std::array<int32_t, kRecordsPerRow>;

// Ten keys of 54 pixels and an action key of 72.
constexpr Geometry kG1{0, 54, 108, 162, 216, 270, 324, 378, 432, 486, 540, 612};
// Keys stand 53 pixels apart, which leaves the action key 613 - 530 = 83 pixels.
constexpr Geometry kG2{0, 53, 106, 159, 212, 265, 318, 371, 424, 477, 530, 613};
// The same spacing moved 12 pixels to the right; the action key shrinks to 613 - 542 = 71.
constexpr Geometry kG3{12, 65, 118, 171, 224, 277, 330, 383, 436, 489, 542, 613};
// The tenth and eleventh places share the left edge 489, so the tenth has no width and has to be
// "·" in the row. The action key gains its room: 613 - 489 = 124 pixels.
constexpr Geometry kG4{12, 65, 118, 171, 224, 277, 330, 383, 436, 489, 489, 613};
// The tenth place is folded away here too, at 501.
constexpr Geometry kG5{24, 77, 130, 183, 236, 289, 342, 395, 448, 501, 501, 613};
// The eighth place is 501 - 407 = 94 pixels wide and carries [Space] in kLatin and kLowerCase. The
// ninth and tenth have no width, so rows using this geometry keep them blank.
constexpr Geometry kG6{36, 89, 142, 195, 248, 301, 354, 407, 501, 501, 501, 613};

// Rows are made only at compile time, where a call of a function that is not constexpr stops the build.
void MalformedKeyRow() {}

// The same letter in the other case, or the small kana of a large one and the other way round.
constexpr uint32_t OtherCase(uint32_t c) {
    // The result becomes the key's second character, the one Press takes when just one of Shift
    // and Caps Lock is on. The first range that matches decides, so the order of the tests counts
    // where ranges overlap.
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c >= u'A' && c <= u'Z') return c + 0x20;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20; // full-width Latin
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
    // À (0xC0) and à (0xE0) lie 0x20 apart, like the other pairs here. × (0xD7) and ÷ (0xF7) have
    // the same distance but are not letters, hence the exceptions. ß (0xDF) is in neither range
    // and stays as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // Latin Extended-A: pairs start on an even code, except in the two runs that start on an odd one.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c - 1;
    // Flipping the lowest bit turns Ă (0x102) into ă (0x103) and back. The odd runs must be tested
    // first: Ň (0x147) would become 0x146 here instead of ň (0x148).
    if (c >= 0x100 && c <= 0x177) return c ^ 1;
    for (uint32_t base : {0x3040u, 0x30A0u}) { // hiragana, katakana
        // Moves either script onto the hiragana codes, so one set of ranges serves both. ア is
        // 0x30A2, which gives k = 0x3042; that is even, so the answer is 0x30A1, ァ.
        const uint32_t k = c - base + 0x3040;
        if (k >= 0x3041 && k <= 0x304A) return (k & 1) ? c + 1 : c - 1;     // ぁ あ ... ぉ お
        if (k == 0x3063 || k == 0x3064) return k == 0x3063 ? c + 1 : c - 1; // っ つ
        if (k >= 0x3083 && k <= 0x3088) return (k & 1) ? c + 1 : c - 1;     // ゃ や ... ょ よ
        if (k == 0x308E || k == 0x308F) return k == 0x308E ? c + 1 : c - 1; // ゎ わ
    }
    // These two small katakana stand far from their large forms, outside the paired ranges, so
    // each direction is written out.
    if (c == 0x30F5) return 0x30AB; // ヵ カ
    if (c == 0x30AB) return 0x30F5;
    if (c == 0x30F6) return 0x30B1; // ヶ ケ
    if (c == 0x30B1) return 0x30F6;
    // Half-width kana keep the small forms in a run of their own, so the distance is fixed for
    // each group: ｧ (0xFF67) + 10 is ｱ (0xFF71), and ｬ (0xFF6C) + 0x28 is ﾔ (0xFF94).
    if (c >= 0xFF67 && c <= 0xFF6B) return c + 10; // ｧ..ｫ ｱ..ｵ
    if (c >= 0xFF71 && c <= 0xFF75) return c - 10;
    if (c >= 0xFF6C && c <= 0xFF6E) return c + 0x28; // ｬｭｮ ﾔﾕﾖ
    if (c >= 0xFF94 && c <= 0xFF96) return c - 0x28;
    if (c == 0xFF6F) return 0xFF82; // ｯ ﾂ
    if (c == 0xFF82) return 0xFF6F;
    // Digits, symbols and kana without a partner return unchanged, so such a key types the same
    // character with or without Shift.
    return c;
}

consteval KeyRecord ActionKey(uint32_t code, uint32_t first, int32_t x) {
    // Press hands first to Action as the target, whatever the state of Shift. kRepaint makes Press
    // repaint the current field once the action is done.
    return {code, first, first, kNoCtrlCharacter, KeyFlag::kAction | KeyFlag::kRepaint, x, kRowTableDraw};
}

consteval KeyRecord MakeKey(std::u16string_view token, int32_t x) {
    // A blank still uses up a place, which keeps the keys after it in their columns.
    if (token == u"·") return {KeyCode::kBlank, 0, 0, kNoCtrlCharacter, 0, x, kRowTableDraw};
    if (token == u"[BS]") return ActionKey(KeyCode::kBackSpace, KeyCode::kBackSpace, x);
    if (token == u"[Esc]") return ActionKey(KeyCode::kEscape, KeyCode::kEscape, x);
    if (token == u"[Convert]") return ActionKey(KeyCode::kConvert, KeyCode::kConvert, x);
    if (token == u"[Enter]") return ActionKey(KeyCode::kEnter, KeyCode::kEnter, x);
    // The number is a single digit, and it travels in first: [Page4] stores 4, which PageKey then
    // takes as the new sub-page.
    if (token.size() == 7 && token.substr(0, 5) == u"[Page" && token[6] == u']')
        return ActionKey(KeyCode::kPage, token[5] - u'0', x);
    uint32_t c = 0;
    uint32_t flags = 0;
    // Spaces separate the tokens, so the space key can't be written as itself and needs a name.
    if (token == u"[Space]")
        c = KeyCode::kSpace;
    else if (token == u"[U+E000]")
        c = 0xE000;
    else if (token.size() == 1)
        c = token[0];
    else if (token.size() == 2 && (token[1] == KeyCode::kVoiced || token[1] == KeyCode::kSemiVoiced)) {
        // ｶﾞ is two characters, as half-width kana have no single code for a voiced sound. The
        // record holds ｶ with a flag, and Press types ｶ and then the mark.
        c = token[0];
        flags = token[1] == KeyCode::kVoiced ? KeyFlag::kVoicedAfter : KeyFlag::kSemiVoicedAfter;
    } else
        MalformedKeyRow();
    // The code is the character itself. A lone mark therefore gets kVoiced or kSemiVoiced as its
    // code, by which Press recognises it and changes the kana before it.
    return {c, c, OtherCase(c), kNoCtrlCharacter, flags, x, kRowTableDraw};
}

consteval KeyRow Row(const Geometry& g, std::u16string_view text) {
    // The tokens are taken from left to right, each getting the left edge of its place from the
    // geometry.
    KeyRow row{};
    int place = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos) end = text.size();
        // Two spaces in a row give an empty token, which is skipped and takes no place, so extra
        // spacing in a row is harmless.
        if (end > start) {
            // Stops a twelfth token before it could take the place of the closing record; the test
            // after the loop catches a row that is too short.
            if (place == kKeysPerRow) MalformedKeyRow();
            row[place] = MakeKey(text.substr(start, end - start), g[place]);
            ++place;
        }
        start = end + 1;
    }
    if (place != kKeysPerRow) MalformedKeyRow();
    // The closing record carries the right edge of the action key, 612 or 613.
    // KeyboardEngine::ValidPlace excludes its column, so it is never pressed.
    row[kKeysPerRow] = {KeyCode::kRowEnd, 0, 0, 0, 0, g[kKeysPerRow], kRowTableHit};
    return row;
}

// One row a line, as the keyboard shows it.
// clang-format off
constexpr KeyRow kJapaneseMain[] = {
    Row(kG1, u"あ か さ た な は ま や ら わ [BS]"),
    Row(kG1, u"い き し ち に ひ み ゐ り を [Esc]"),
    Row(kG1, u"う く す つ ぬ ふ む ゆ る ん [Convert]"),
    Row(kG1, u"え け せ て ね へ め ゑ れ ﾞ ·"),
    Row(kG1, u"お こ そ と の ほ も よ ろ ﾟ [Enter]"),
    Row(kG1, u"ぁ · ゃ ゎ · が ざ だ ば ぱ [BS]"),
    Row(kG1, u"ぃ · · · · ぎ じ ぢ び ぴ [Esc]"),
    Row(kG1, u"ぅ っ ゅ · · ぐ ず づ ぶ ぷ [Convert]"),
    Row(kG1, u"ぇ · · · · げ ぜ で べ ぺ ·"),
    Row(kG1, u"ぉ · ょ · · ご ぞ ど ぼ ぽ [Enter]"),
    Row(kG1, u"１ ２ ３ ４ ５ ６ ７ ８ ９ ０ [BS]"),
    Row(kG1, u"Ａ Ｂ Ｃ Ｄ Ｅ Ｆ Ｇ Ｈ Ｉ Ｊ [Esc]"),
    Row(kG1, u"Ｋ Ｌ Ｍ Ｎ Ｏ Ｐ Ｑ Ｒ Ｓ Ｔ [Page1]"),
    Row(kG1, u"Ｕ Ｖ Ｗ Ｘ Ｙ Ｚ · · · · [Page2]"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
    Row(kG1, u"ア カ サ タ ナ ハ マ ヤ ラ ワ [BS]"),
    Row(kG1, u"イ キ シ チ ニ ヒ ミ · リ ヲ [Esc]"),
    Row(kG1, u"ウ ク ス ツ ヌ フ ム ユ ル ン ·"),
    Row(kG1, u"エ ケ セ テ ネ ヘ メ · レ ﾞ [Page4]"),
    Row(kG1, u"オ コ ソ ト ノ ホ モ ヨ ロ ﾟ [Enter]"),
    Row(kG1, u"ァ ヵ · ャ ヮ ガ ザ ダ バ パ [BS]"),
    Row(kG1, u"ィ · · · · ギ ジ ヂ ビ ピ [Esc]"),
    Row(kG1, u"ゥ · ッ ュ · グ ズ ヅ ブ プ ·"),
    Row(kG1, u"ェ ヶ · · · ゲ ゼ デ ベ ペ [Page5]"),
    Row(kG1, u"ォ · · ョ · ゴ ゾ ド ボ ポ [Enter]"),
    Row(kG1, u"- ! % & ' ( ) _ + = [BS]"),
    Row(kG1, u"\" * | . / : ; < > ? [Esc]"),
    Row(kG1, u"$ @ # [U+E000] [Space] · · · · · ·"),
    Row(kG1, u"· · · · · · · · · · ·"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
    Row(kG1, u"± × ÷ ≠ ≦ ≧ ∞ ∴ ♂ ♀ [BS]"),
    Row(kG1, u"☆ ★ ○ ● ◎ ◇ ◆ □ ■ △ [Esc]"),
    Row(kG1, u"▲ ▽ ▼ ※ 〒 → ← ↑ ↓ 〓 ·"),
    Row(kG1, u"´ ｀ ゛ ￣ ″ ヽ ヾ ゝ ゞ 〃 ·"),
    Row(kG1, u"仝 々 〆 ／ ＼ ∥ … ‥ ‘ ’ [Enter]"),
    Row(kG1, u"“ ” 〔 〕 《 》 『 』 【 】 [BS]"),
    Row(kG1, u"℃ ￠ ￡ § ～ ≒ ≡ ∫ ∮ Σ [Esc]"),
    Row(kG1, u"♯ ⊥ ∠ ∟ ⊿ ∵ ∩ ∪ ＊ ＠ ·"),
    Row(kG1, u"· · · · · · · · · · ·"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
};

// Blocks of five rows, each ending with [Enter]. A block is found by the number of its first row,
// so an inserted row would shift the blocks after it. The [PageN] numbers become the sub-page
// passed to SelectKeyRows and have to agree with its choice.
constexpr KeyRow kJapaneseSub[] = {
    Row(kG1, u"１ ２ ３ ４ ５ ６ ７ ８ ９ ０ [BS]"),
    Row(kG1, u"ａ ｂ ｃ ｄ ｅ ｆ ｇ ｈ ｉ ｊ [Esc]"),
    Row(kG1, u"ｋ ｌ ｍ ｎ ｏ ｐ ｑ ｒ ｓ ｔ [Page0]"),
    Row(kG1, u"ｕ ｖ ｗ ｘ ｙ ｚ · · · · [Page3]"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
    Row(kG1, u"1 2 3 4 5 6 7 8 9 0 [BS]"),
    Row(kG1, u"A B C D E F G H I J [Esc]"),
    Row(kG1, u"K L M N O P Q R S T [Page3]"),
    Row(kG1, u"U V W X Y Z · · · · [Page0]"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
    Row(kG1, u"1 2 3 4 5 6 7 8 9 0 [BS]"),
    Row(kG1, u"a b c d e f g h i j [Esc]"),
    Row(kG1, u"k l m n o p q r s t [Page2]"),
    Row(kG1, u"u v w x y z · · · · [Page1]"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
    Row(kG1, u"ｱ ｶ ｻ ﾀ ﾅ ﾊ ﾏ ﾔ ﾗ ﾜ [BS]"),
    Row(kG1, u"ｲ ｷ ｼ ﾁ ﾆ ﾋ ﾐ · ﾘ ｦ [Esc]"),
    Row(kG1, u"ｳ ｸ ｽ ﾂ ﾇ ﾌ ﾑ ﾕ ﾙ ﾝ ·"),
    Row(kG1, u"ｴ ｹ ｾ ﾃ ﾈ ﾍ ﾒ · ﾚ ﾞ [Page0]"),
    Row(kG1, u"ｵ ｺ ｿ ﾄ ﾉ ﾎ ﾓ ﾖ ﾛ ﾟ [Enter]"),
    Row(kG1, u"ｧ · ｬ · · ｶﾞ ｻﾞ ﾀﾞ ﾊﾞ ﾊﾟ [BS]"),
    Row(kG1, u"ｨ · · · · ｷﾞ ｼﾞ ﾁﾞ ﾋﾞ ﾋﾟ [Esc]"),
    Row(kG1, u"ｩ ｯ ｭ · · ｸﾞ ｽﾞ ﾂﾞ ﾌﾞ ﾌﾟ ·"),
    Row(kG1, u"ｪ · · · · ｹﾞ ｾﾞ ﾃﾞ ﾍﾞ ﾍﾟ [Page0]"),
    Row(kG1, u"ｫ · ｮ · · ｺﾞ ｿﾞ ﾄﾞ ﾎﾞ ﾎﾟ [Enter]"),
};

// These three blocks have no kana and no [Convert]. The first offers eight symbols and the second
// a longer list without * and #. The third has full-width capitals and leads by [Page2] to another
// sub-page.
constexpr KeyRow kJapaneseRestricted[] = {
    Row(kG1, u"- ! % & ' ( ) _ · · [BS]"),
    Row(kG1, u"· · · · · · · · · · [Esc]"),
    Row(kG1, u"· · · · · · · · · · ·"),
    Row(kG1, u"· · · · · · · · · · ·"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
    Row(kG1, u"- ! % & ' ( ) _ + = [BS]"),
    Row(kG1, u"\" · | . / : ; < > ? [Esc]"),
    Row(kG1, u"$ @ · · · · · · · · ·"),
    Row(kG1, u"· · · · · · · · · · ·"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
    Row(kG1, u"１ ２ ３ ４ ５ ６ ７ ８ ９ ０ [BS]"),
    Row(kG1, u"Ａ Ｂ Ｃ Ｄ Ｅ Ｆ Ｇ Ｈ Ｉ Ｊ [Esc]"),
    Row(kG1, u"Ｋ Ｌ Ｍ Ｎ Ｏ Ｐ Ｑ Ｒ Ｓ Ｔ ·"),
    Row(kG1, u"Ｕ Ｖ Ｗ Ｘ Ｙ Ｚ · · · · [Page2]"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
};

// A single block with half-width digits and capitals. Its [Page0] stands where the last block
// above has [Page2], so the cursor can stay on the page key.
constexpr KeyRow kJapaneseRestrictedSub[] = {
    Row(kG1, u"1 2 3 4 5 6 7 8 9 0 [BS]"),
    Row(kG1, u"A B C D E F G H I J [Esc]"),
    Row(kG1, u"K L M N O P Q R S T ·"),
    Row(kG1, u"U V W X Y Z · · · · [Page0]"),
    Row(kG1, u"· · · · · · · · · · [Enter]"),
};

// Letter pages step their rows to the right (G3, G5, G6); symbol pages keep G2.
constexpr KeyRow kLatin[] = {
    Row(kG2, u"1 2 3 4 5 6 7 8 9 0 [BS]"),
    Row(kG3, u"Q W E R T Y U I O P [Esc]"),
    Row(kG5, u"A S D F G H J K L · [Page1]"),
    Row(kG6, u"Z X C V B N M [Space] · · [Enter]"),
    Row(kG2, u"- ! % & ' ( ) _ + = [BS]"),
    Row(kG2, u"\" * | . / : ; < > ? [Esc]"),
    Row(kG2, u"~ [ ] $ @ # [U+E000] · · · ·"),
    Row(kG2, u"· · · · · · · · · · [Enter]"),
};

// Latin blocks have four rows. This one repeats the geometry of the first block of kLatin, so that
// a letter keeps its place when the case changes. [Page0] lies exactly where [Page1] was; if one
// of them moved, PageKey would send the cursor back to the first key.
constexpr KeyRow kLowerCase[] = {
    Row(kG2, u"1 2 3 4 5 6 7 8 9 0 [BS]"),
    Row(kG3, u"q w e r t y u i o p [Esc]"),
    Row(kG5, u"a s d f g h j k l · [Page0]"),
    Row(kG6, u"z x c v b n m [Space] · · [Enter]"),
};

// Four blocks of four rows: letters, symbols, then letters and symbols again. The first pair has
// no page key and just eight symbols. The second pair has [Page1] and more symbols, though *, #
// and [U+E000], which kLatin offers, are left out. [Space] appears in neither pair.
constexpr KeyRow kRestrictedLatin[] = {
    Row(kG2, u"1 2 3 4 5 6 7 8 9 0 [BS]"),
    Row(kG3, u"Q W E R T Y U I O P [Esc]"),
    Row(kG5, u"A S D F G H J K L · ·"),
    Row(kG6, u"Z X C V B N M · · · [Enter]"),
    Row(kG2, u"- ! % & ' ( ) _ · · [BS]"),
    Row(kG2, u"· · · · · · · · · · [Esc]"),
    Row(kG2, u"· · · · · · · · · · ·"),
    Row(kG2, u"· · · · · · · · · · [Enter]"),
    Row(kG2, u"1 2 3 4 5 6 7 8 9 0 [BS]"),
    Row(kG3, u"Q W E R T Y U I O P [Esc]"),
    Row(kG5, u"A S D F G H J K L · [Page1]"),
    Row(kG6, u"Z X C V B N M · · · [Enter]"),
    Row(kG2, u"- ! % & ' ( ) _ + = [BS]"),
    Row(kG2, u"\" · | . / : ; < > ? [Esc]"),
    Row(kG2, u"~ [ ] $ @ · · · · · ·"),
    Row(kG2, u"· · · · · · · · · · [Enter]"),
};

// The lower case for the third block above, the only one there with [Page1]. It has no [Space]
// either.
constexpr KeyRow kRestrictedLowerCase[] = {
    Row(kG2, u"1 2 3 4 5 6 7 8 9 0 [BS]"),
    Row(kG3, u"q w e r t y u i o p [Esc]"),
    Row(kG5, u"a s d f g h j k l · [Page0]"),
    Row(kG6, u"z x c v b n m · · · [Enter]"),
};

// Two blocks of four rows, with Western European letters first and Central European ones second.
// The blank tenth places fall on the zero-width places of their geometries.
constexpr KeyRow kAccented[] = {
    Row(kG2, u"À Á Â Ã Ä Å Æ Ç Ð Ñ [BS]"),
    Row(kG4, u"È É Ê Ë Ì Í Î Ï Þ · [Esc]"),
    Row(kG5, u"Ò Ó Ô Õ Ö Ù Ú Û Ü · [Page2]"),
    Row(kG6, u"Ý ß · · · · · · · · [Enter]"),
    Row(kG2, u"Ŕ Á Â Ă Ä Ĺ Ć Ç Đ Ń [BS]"),
    Row(kG4, u"Č É Ę Ë Ě Í Î Ď Ţ · [Esc]"),
    Row(kG5, u"Ň Ó Ô Ő Ö Ů Ú Ű Ü · [Page2]"),
    Row(kG6, u"Ý ß · · · · · · · · [Enter]"),
};

// Matches kAccented key for key, block by block, so that a change of case keeps each letter in its
// place. ß has no partner and stands in both.
constexpr KeyRow kAccentedLowerCase[] = {
    Row(kG2, u"à á â ã ä å æ ç ð ñ [BS]"),
    Row(kG4, u"è é ê ë ì í î ï þ · [Esc]"),
    Row(kG5, u"ò ó ô õ ö ù ú û ü · [Page0]"),
    Row(kG6, u"ý ß · · · · · · · · [Enter]"),
    Row(kG2, u"ŕ á â ă ä ĺ ć ç đ ń [BS]"),
    Row(kG4, u"č é ę ë ě í î ď ţ · [Esc]"),
    Row(kG5, u"ň ó ô ő ö ů ú ű ü · [Page0]"),
    Row(kG6, u"ý ß · · · · · · · · [Enter]"),
};

// The same capitals as kAccented, but with a blank in place of the page key, so these rows offer
// no way to the lower case.
constexpr KeyRow kRestrictedAccented[] = {
    Row(kG2, u"À Á Â Ã Ä Å Æ Ç Ð Ñ [BS]"),
    Row(kG4, u"È É Ê Ë Ì Í Î Ï Þ · [Esc]"),
    Row(kG5, u"Ò Ó Ô Õ Ö Ù Ú Û Ü · ·"),
    Row(kG6, u"Ý ß · · · · · · · · [Enter]"),
    Row(kG2, u"Ŕ Á Â Ă Ä Ĺ Ć Ç Đ Ń [BS]"),
    Row(kG4, u"Č É Ę Ë Ě Í Î Ď Ţ · [Esc]"),
    Row(kG5, u"Ň Ó Ô Ő Ö Ů Ú Ű Ü · ·"),
    Row(kG6, u"Ý ß · · · · · · · · [Enter]"),
};

// clang-format on

// Pairs of base and marked kana, searched in order.
constexpr std::u16string_view kVoicedPairs =
    u"かがきぎくぐけげこごさざしじすずせぜそぞただちぢつづてでとどはばひびふぶへべほぼ"
    u"カガキギクグケゲコゴサザシジスズセゼソゾタダチヂツヅテデトドハバヒビフブヘベホボ";
// Only the は row takes this mark. Its kana are in kVoicedPairs as well, so the mark decides: は
// gives ば there and ぱ here.
constexpr std::u16string_view kSemiVoicedPairs = u"はぱひぴふぷへぺほぽハパヒピフプヘペホポ";
// Half-width kana are not replaced; TypeVoiced types the mark after them as a character of its
// own. ﾊ to ﾎ are in both lists, because they take either mark.
constexpr std::u16string_view kTakesVoicedMark = u"ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ";
constexpr std::u16string_view kTakesSemiVoicedMark = u"ﾊﾋﾌﾍﾎ";

char16_t LookUpPair(std::u16string_view pairs, char16_t c) {
    // Only the even positions are compared, those of the base kana: か at 0 returns が at 1, while が
    // itself is not found and gives 0. One character missing from a table would shift the pairs
    // after it.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == c) return pairs[i + 1];
    return 0;
}

} // namespace

// The tops are 49 pixels apart, beginning at -1. The first list has one more, 196 + 49 = 245,
// which closes the fifth row; the second list stops at 196. Unused entries hold 0xFFFF.
const RowTops kJapaneseRowTops{
    {{-1, 49, 98, 147, 196, 245, 0xFFFF, 0xFFFF}, {-1, 49, 98, 147, 196, 0xFFFF, 0xFFFF, 0xFFFF}}};
// A copy of the values above, so a change of the Japanese tops moves the Latin rows as well.
const RowTops kLatinRowTops = kJapaneseRowTops;

std::span<const KeyRow> KeyRows(KeyRowSet set) {
    // The spans point into constant tables that last as long as the program. They can't be written
    // to, so KeyboardEngine::SelectRows copies the rows before it sets flags in them.
    switch (set) {
    case KeyRowSet::JapaneseMain:
        return kJapaneseMain;
    case KeyRowSet::JapaneseSub:
        return kJapaneseSub;
    case KeyRowSet::JapaneseRestricted:
        return kJapaneseRestricted;
    case KeyRowSet::JapaneseRestrictedSub:
        return kJapaneseRestrictedSub;
    case KeyRowSet::Latin:
        return kLatin;
    case KeyRowSet::LowerCase:
        return kLowerCase;
    case KeyRowSet::RestrictedLatin:
        return kRestrictedLatin;
    case KeyRowSet::RestrictedLowerCase:
        return kRestrictedLowerCase;
    case KeyRowSet::Accented:
        return kAccented;
    case KeyRowSet::AccentedLowerCase:
        return kAccentedLowerCase;
    case KeyRowSet::RestrictedAccented:
        return kRestrictedAccented;
    }
    // A value outside the listed sets gives an empty span, from which the engine selects no rows.
    return {};
}

// Returns 0 when the kana has no marked form, and TypeVoiced then asks whether the mark may follow
// as a separate character.
char16_t VoicedKana(char16_t c) { return LookUpPair(kVoicedPairs, c); }
char16_t SemiVoicedKana(char16_t c) { return LookUpPair(kSemiVoicedPairs, c); }
bool TakesVoicedMark(char16_t c) { return kTakesVoicedMark.find(c) != std::u16string_view::npos; }
bool TakesSemiVoicedMark(char16_t c) { return kTakesSemiVoicedMark.find(c) != std::u16string_view::npos; }

int KeyboardLayoutGroup(int languageId) {
    // The result is 0 to 3 for any number. The ranges don't overlap, so the order of the tests is
    // free, and numbers not named here, such as 1, 8 or a negative one, fall to group 1.
    if (languageId == 0) return 0;
    if ((languageId >= 2 && languageId <= 7) || (languageId >= 15 && languageId <= 18)) return 2;
    if (languageId == 11 || languageId == 12 || (languageId >= 19 && languageId <= 21)) return 3;
    return 1;
}
