/*
 * Turns error numbers and string ids into report text for the user. Texts come from two places:
 * the caller's language source, asked through Lookup, and the built-in Japanese table, searched by
 * LadderStringTableText. ErrorMessageId takes the first way and ResourceMessageText the second,
 * and both end in FormatErrorPosition, which appends the section and line. Nothing here keeps
 * state, so the functions may be called in any order.
 */
#include "Rqd32/model/LadderErrorText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// The text is a string literal, so a pointer handed out by the lookups stays valid for the whole
// run.
struct StringEntry {
    int id;
    const char16_t* text;
};

// The module's string table in Japanese: the error texts (id = error number + 2900) and the core's
// messages (500-510, shown under the language ids 3500-3510). Sorted by id.
constexpr StringEntry kStringTable[] = {
    {500, u"指定されたﾘﾚｰNo.はOUT端子に使用されていません。"},
    {502, u"指定された設定値は使用されていません。"},
    {503, u"指定されたﾗｲﾝは存在しません。"},
    {504, u"次の検索項目はありません。"},
    {505,
     u"TMR, CNTを2段目以降のﾏﾄﾘｸｽへ設定すると、正しく処理できない場合があります。\n処理を継続しますか？"},
    {506, u"全ﾗｲﾝの削除はできません。"},
    {507, u"ﾗｲﾝの削除ができません。"},
    {508, u"ﾗｲﾝの貼り付けができません。"},
    {509, u"ﾗｲﾝの挿入貼り付けができません。"},
    {510, u"ﾗｲﾝのﾊﾞｯﾌｧ取り込みに失敗しました。"},
    {3000, u"正常終了"},
    {3001, u"異常終了"},
    {3002, u"ﾌｧｲﾙ読み込みｴﾗｰ"},
    {3003, u"ﾒﾓﾘｰ確保失敗"},
    {3004, u"ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ"},
    {3005, u"ﾌｧｲﾙﾌｫｰﾏｯﾄ異常"},
    {3006, u"ﾃｷｽﾄ変換ｴﾗｰ"},
    {3007, u"ｽﾃｯﾌﾟ構文ｴﾗｰ"},
    {3008, u"１ｽﾃｯﾌﾟ登録数ｴﾗｰ"},
    {3009, u"ﾓｰﾄﾞｴﾗｰ"},
    {3010, u"追加ｴﾗｰ"},
    {3011, u"削除ｴﾗｰ"},
    {3012, u"変更ｴﾗｰ"},
    {3013, u"指定外ﾘﾚｰ番号有り [ﾘﾚｰ指定番号不良]"},
    {3014, u"指定外ﾘﾚｰ番号有り [ﾌﾞﾛｯｸNo. ｵｰﾊﾞｰ]"},
    {3015, u"指定外ﾘﾚｰ番号有り [ﾁｬﾝﾈﾙNo. ｵｰﾊﾞｰ]"},
    {3016, u"不当な命令があります"},
    {3017, u"OUT、GOUT命令に同一ﾘﾚｰ番号があります"},
    {3018, u"未接続ﾘﾚｰ存在"},
    {3019, u"STR(-NOT)命令が多すぎます"},
    {3020, u"CNT命令の構文に間違いがあります"},
    {3021, u"先頭にSTR(-NOT)命令を登録して下さい"},
    {3022, u"TMR命令とCNT命令で同一ﾘﾚｰ番号があります"},
    {3023, u" "},
    {3024, u"1ｻｲｸﾙの実行時間が長すぎます"},
    {3025, u"ﾗﾀﾞｰﾏｼﾝｺｰﾄﾞｻｲｽﾞ ｵｰﾊﾞｰ"},
    {3026, u"END命令無し"},
    {3027, u"ﾗﾀﾞｰﾌﾟﾛｸﾞﾗﾑが表示可能な状態になっていません"},
    {3028, u"GSTR、GOUT命令の使用に間違いがあります"},
    {3029, u"入力ﾃﾞｰﾀにｴﾗｰがあります"},
    {3030, u"ｺﾝﾊﾟｲﾙｴﾗｰ"},
    {3031, u"ﾌｫｰﾏｯﾄｴﾗｰ"},
    {3032, u"ﾗﾀﾞｰﾌﾟﾛｸﾞﾗﾑが長すぎます"},
    {3033, u"ﾃﾞｰﾀ範囲ｵｰﾊﾞｰ"},
    {3034, u"ﾍｯﾀﾞｰ部指定に誤りがあります。"},
    {3035, u"ｱﾗｰﾑ部指定に誤りがあります。"},
    {3036, u"ﾒｯｾｰｼﾞ部指定に誤りがあります。"},
    {3037, u"見つかりません"},
    {3038, u"ｶｯﾄﾊﾞｯﾌｧにﾃﾞｰﾀがありません"},
    {3039, u"規定文字列の長さを超えています"},
    {3040, u"印字ﾍﾟｰｼﾞ指定異常"},
    {3041, u"ﾗﾀﾞｰ図変換異常"},
    {3042, u"このﾗﾀﾞｰ図はCMOSから読み込まれていません"},
    {3043, u"出力元CMOSと出力CMOSが同名です"},
    {3044, u"CMOS出力失敗"},
    {3045, u"ﾘﾚｰが定義されていないﾌﾞﾛｯｸがあります"},
    {3046, u"この回路は成立しません"},
    {3047, u" MMSでｴﾗｰが発生"},
    {3048, u"AND(OR)-STR命令が多すぎます"},
    {3049, u"ﾌﾞﾛｯｸ番号指定不良"},
    {3050, u"ﾁｬﾈﾙ番号指定不良"},
    {3051, u"ﾘﾚｰ番号指定不良"},
    {3052, u"ﾌﾟﾘｾｯﾄ値不良"},
    {3053, u"ﾀｲﾏ番号指定不良"},
    {3054, u"ｼｽﾃﾑﾗﾀﾞｰへのｱｸｾｽ権がありません。"},
    {3055, u"ﾗｲﾝ情報に変更がありますが更新されていません。\nﾗｲﾝ変更または、ﾗｲﾝ挿入をおこなってください。"},
    {3056, u"ﾗﾀﾞｰ情報がｺﾝﾊﾟｲﾙされていません。"},
    {3057, u"ﾌｧｲﾙ名が指定されていません。"},
    {3058, u"ﾌｧｲﾙは上書き禁止です。\nﾌｧｲﾙ属性を変更するか、別のﾌｧｲﾙを指定してください。"},
    {3059, u"ﾃﾝﾎﾟﾗﾘﾌｧｲﾙのｺﾋﾟｰに失敗しました。"},
    {3060, u"設定値（%s)が正しくありません。"},
    {3061, u"ﾗｲﾝﾃﾞｰﾀの削除に失敗しました。"},
    {3062, u"ﾗｲﾝﾃﾞｰﾀの挿入貼り付けに失敗しました。"},
    {3063, u"ﾗｲﾝﾃﾞｰﾀの上書き貼り付けに失敗しました。"},
    {3064, u"ｴﾗｰ発生ﾗｲﾝへ移動しますか？"},
    {3065, u"描画できない不正なｺｰﾄﾞです。"},
    {3066, u"ﾘﾚｰ名称に' , '(ｶﾝﾏ)は使用できません。(%s)"},
};

// The step through unsigned char stops a char of 0x80 or above from being sign-extended into
// 0xFFxx.
std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

// An empty source gives empty text, because calling an empty std::function would throw.
std::u16string Lookup(const LadderTextSource& texts, int id) { return texts ? texts(id) : std::u16string(); }

} // namespace

// For example, 5 gives 4005, 100 gives 3000 and 132 gives 3032.
int LadderErrorMessageId(int error) { return error < 100 ? error + 4000 : error + 2900; }

const char16_t* LadderStringTableText(int id) {
    // The binary search relies on the table staying sorted by id. It stops at the first id not
    // below the wanted one, so the equality test after it is what detects a gap: 501 stops at 502
    // and yields nullptr.
    const auto it = std::lower_bound(std::begin(kStringTable), std::end(kStringTable), id,
                                     [](const StringEntry& e, int key) { return e.id < key; });
    return it != std::end(kStringTable) && it->id == id ? it->text : nullptr;
}

const char16_t* CoreMessageJapaneseText(int languageId) {
    // Without this range check an id such as 6001 would map to 3001 and return an unrelated error
    // text. Inside the range, 3505 reads entry 505, while 3501 still gives nullptr because the
    // table has no 501.
    if (languageId < 3500 || languageId > 3510) return nullptr;
    return LadderStringTableText(languageId - 3000);
}

// A negative section or line leaves its part out; with both negative only the text and one line
// break remain. Any section above 0 gets the user section's name.
std::u16string FormatErrorPosition(std::u16string_view text, int section, int line,
                                   const LadderTextSource& texts) {
    std::u16string out(text);
    out += u"\n";
    if (section >= 0)
        out += u"\nSection : " + Lookup(texts, section == 0 ? kTextSystemSection : kTextUserSection);
    if (line >= 0) {
        // The longest result is 10 characters of label, 10 digits, a line break and the
        // terminator, 22 bytes in all.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "\nLineNo : %d\n", line);
        out += Ascii(buffer);
    }
    return out;
}

// Returns the finished report, not an id. If text 3001 is missing as well, the report starts with
// an empty message but still shows the position.
std::u16string ErrorMessageId(int error, int section, int line, const LadderTextSource& texts) {
    std::u16string text = Lookup(texts, LadderErrorMessageId(error));
    if (text.empty()) text = Lookup(texts, kTextAbnormalEnd);
    return FormatErrorPosition(text, section, line, texts);
}

std::u16string ResourceMessageText(int stringId, int section, int line, const LadderTextSource& texts) {
    const char16_t* text = LadderStringTableText(stringId);
    // An unknown id becomes an empty view, since building a string_view from a null pointer is
    // undefined.
    return FormatErrorPosition(text ? std::u16string_view(text) : std::u16string_view(), section, line,
                               texts);
}

std::u16string FormatCellPosition(int column, int row) {
    // Two digits are a minimum width, not a limit: column 3, row 0 gives 03 and 00, while two
    // 10-digit values still need only 26 bytes.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "X:%02u\tY:%02u", static_cast<unsigned>(column),
                  static_cast<unsigned>(row));
    return Ascii(buffer);
}
