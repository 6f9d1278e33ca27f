// IDispatch from one member table: each member has its name, DISPID, kind, result type and parameter
// types, and a thunk that calls the C++ member function. The types are deduced from the function's
// signature and checked at compile time against the IDL text of the member (the same text a build step
// writes into the type library), so the table, the code and the type library cannot differ.
//
// C++ types of members: short (VT_I2), long and int (VT_I4), DispBool (VT_BOOL), const wchar_t* (VT_BSTR in),
// CString (VT_BSTR result), long* (VT_I4 by reference), VARIANT_BOOL* (VT_BOOL by reference), BSTR* (VT_BSTR
// by reference), const VARIANT& (VT_VARIANT), IDispatch* (VT_DISPATCH result), void.
#pragma once
#include "classlib/CString.h"

#include <oaidl.h>
#include <ole2.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>

// A BOOL carried as VT_BOOL (BOOL itself is an int and would read as VT_I4).
struct DispBool {
    bool value = false;
    // The argument as the caller gave it, as an integer (a true VT_BOOL counts as 1).
    long raw = 0;
    DispBool() = default;
    DispBool(bool v) : value(v), raw(v ? 1 : 0) {}
    DispBool(bool v, long r) : value(v), raw(r) {}
    operator bool() const { return value; }
};

// A VT_I4 by-reference argument that a member reads as a buffer of the caller's memory: null unless the
// caller passed a pointer of its own (a reference to a script variable holds only the variable).
struct DispCallerBuffer {
    long* data = nullptr;
};

enum class DispKind : uint8_t { Method, Property, Event };

inline constexpr int kDispMaxParams = 8;

// An argument or result already coerced to its declared type.
using DispThunk = void (*)(void* object, VARIANT* args, VARIANT* result);

struct DispMember {
    const wchar_t* name;
    DISPID id;
    DispKind kind;
    VARTYPE result; // VT_EMPTY for void; a property's type
    std::array<VARTYPE, kDispMaxParams> params;
    uint8_t paramCount;
    DispThunk call; // method, or a property's getter
    DispThunk put;  // a property's setter
};

namespace afx_dispatch {

template <class T> struct TypeOf;
template <> struct TypeOf<void> { static constexpr VARTYPE vt = VT_EMPTY; };
template <> struct TypeOf<short> { static constexpr VARTYPE vt = VT_I2; };
template <> struct TypeOf<long> { static constexpr VARTYPE vt = VT_I4; };
template <> struct TypeOf<int> { static constexpr VARTYPE vt = VT_I4; };
template <> struct TypeOf<DispBool> { static constexpr VARTYPE vt = VT_BOOL; };
template <> struct TypeOf<const wchar_t*> { static constexpr VARTYPE vt = VT_BSTR; };
template <> struct TypeOf<CString> { static constexpr VARTYPE vt = VT_BSTR; };
template <> struct TypeOf<long*> { static constexpr VARTYPE vt = VT_I4 | VT_BYREF; };
template <> struct TypeOf<DispCallerBuffer> { static constexpr VARTYPE vt = VT_I4 | VT_BYREF; };
template <> struct TypeOf<VARIANT_BOOL*> { static constexpr VARTYPE vt = VT_BOOL | VT_BYREF; };
template <> struct TypeOf<BSTR*> { static constexpr VARTYPE vt = VT_BSTR | VT_BYREF; };
template <> struct TypeOf<const VARIANT&> { static constexpr VARTYPE vt = VT_VARIANT; };
template <> struct TypeOf<IDispatch*> { static constexpr VARTYPE vt = VT_DISPATCH; };

// The type of an IDL type name; VT_ILLEGAL for a name this table does not know.
constexpr VARTYPE IdlType(std::string_view t) {
    if (t == "void") return VT_EMPTY;
    if (t == "short") return VT_I2;
    if (t == "long") return VT_I4;
    if (t == "VARIANT_BOOL") return VT_BOOL;
    if (t == "BSTR") return VT_BSTR;
    if (t == "long*") return VT_I4 | VT_BYREF;
    if (t == "VARIANT_BOOL*") return VT_BOOL | VT_BYREF;
    if (t == "BSTR*") return VT_BSTR | VT_BYREF;
    if (t == "VARIANT") return VT_VARIANT;
    if (t == "IDispatch*") return VT_DISPATCH;
    return VT_ILLEGAL;
}

constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// "(BSTR fileName, short x)" into types and names; a compile-time error for an unknown type.
struct IdlParams {
    std::array<VARTYPE, kDispMaxParams> types{};
    std::array<std::string_view, kDispMaxParams> names{};
    int count = 0;
};
constexpr IdlParams ParseParams(std::string_view text) {
    IdlParams p;
    text = Trim(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') throw "parameters in parentheses";
    text = Trim(text.substr(1, text.size() - 2));
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view one = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : Trim(text.substr(comma + 1));
        std::size_t space = one.rfind(' ');
        if (space == std::string_view::npos) throw "parameter without a name";
        std::string_view type = Trim(one.substr(0, space));
        if (p.count == kDispMaxParams) throw "too many parameters";
        p.types[p.count] = IdlType(type);
        if (p.types[p.count] == VT_ILLEGAL) throw "unknown parameter type";
        p.names[p.count] = one.substr(space + 1);
        ++p.count;
    }
    return p;
}

template <class T> struct Member;
template <class C, class R, class... A> struct Member<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class T> T FromVariant(VARIANT& v) {
    if constexpr (std::is_same_v<T, short>)
        return v.iVal;
    else if constexpr (std::is_same_v<T, long>)
        return v.lVal;
    else if constexpr (std::is_same_v<T, int>)
        return v.lVal;
    else if constexpr (std::is_same_v<T, DispBool>)
        return DispBool(v.boolVal != VARIANT_FALSE, static_cast<long>(v.wReserved2 | (v.wReserved3 << 16)));
    else if constexpr (std::is_same_v<T, DispCallerBuffer>)
        return DispCallerBuffer{v.wReserved1 ? nullptr : v.plVal};
    else if constexpr (std::is_same_v<T, const wchar_t*>)
        return v.bstrVal ? v.bstrVal : L"";
    else if constexpr (std::is_same_v<T, long*>)
        return v.plVal;
    else if constexpr (std::is_same_v<T, VARIANT_BOOL*>)
        return v.pboolVal;
    else if constexpr (std::is_same_v<T, BSTR*>)
        return v.pbstrVal;
    else if constexpr (std::is_same_v<T, IDispatch*>)
        return v.pdispVal;
    else {
        static_assert(std::is_same_v<T, const VARIANT&>, "a parameter type without a VARIANT form");
        return v;
    }
}

template <class R> void ToVariant(R&& value, VARIANT* out) {
    using T = std::decay_t<R>;
    if constexpr (std::is_same_v<T, short>) {
        out->vt = VT_I2;
        out->iVal = value;
    } else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, int>) {
        out->vt = VT_I4;
        out->lVal = value;
    } else if constexpr (std::is_same_v<T, DispBool>) {
        out->vt = VT_BOOL;
        out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else if constexpr (std::is_same_v<T, CString>) {
        out->vt = VT_BSTR;
        out->bstrVal = ::SysAllocStringLen(value.GetString(), static_cast<UINT>(value.GetLength()));
    } else if constexpr (std::is_same_v<T, IDispatch*>) {
        out->vt = VT_DISPATCH;
        out->pdispVal = value;
    }
}

template <auto Method> void CallThunk(void* object, VARIANT* args, VARIANT* result) {
    using M = Member<decltype(Method)>;
    auto* self = static_cast<typename M::Class*>(object);
    auto call = [&]<std::size_t... I>(std::index_sequence<I...>)->decltype(auto) {
        return (self->*Method)(FromVariant<std::tuple_element_t<I, typename M::Args>>(args[I])...);
    };
    constexpr auto seq = std::make_index_sequence<std::tuple_size_v<typename M::Args>>();
    if constexpr (std::is_void_v<typename M::Result>) {
        call(seq);
    } else {
        auto value = call(seq);
        if (result) ToVariant(std::move(value), result);
    }
}

template <auto Method> constexpr void Check(VARTYPE result, const IdlParams& p) {
    using M = Member<decltype(Method)>;
    if (TypeOf<typename M::Result>::vt != result) throw "result type differs from the IDL";
    if (std::tuple_size_v<typename M::Args> != static_cast<std::size_t>(p.count))
        throw "parameter count differs from the IDL";
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((TypeOf<std::tuple_element_t<I, typename M::Args>>::vt != p.types[I] ? throw "parameter type differs"
                                                                              : void()),
         ...);
    }
    (std::make_index_sequence<std::tuple_size_v<typename M::Args>>());
}

} // namespace afx_dispatch

// A method entry; `result` and `params` are the IDL text of the member.
template <auto Method>
consteval DispMember DispMethod(const wchar_t* name, DISPID id, std::string_view result,
                                std::string_view params) {
    const VARTYPE vt = afx_dispatch::IdlType(result);
    if (vt == VT_ILLEGAL) throw "unknown result type";
    const afx_dispatch::IdlParams p = afx_dispatch::ParseParams(params);
    afx_dispatch::Check<Method>(vt, p);
    DispMember m{name,
                 id,
                 DispKind::Method,
                 vt,
                 p.types,
                 static_cast<uint8_t>(p.count),
                 &afx_dispatch::CallThunk<Method>,
                 nullptr};
    return m;
}

// A property entry with its getter (no parameters) and setter (one parameter of the same type).
template <auto Get, auto Put>
consteval DispMember DispProperty(const wchar_t* name, DISPID id, std::string_view type) {
    const VARTYPE vt = afx_dispatch::IdlType(type);
    if (vt == VT_ILLEGAL) throw "unknown property type";
    afx_dispatch::IdlParams none;
    afx_dispatch::Check<Get>(vt, none);
    afx_dispatch::IdlParams one;
    one.types[0] = vt;
    one.count = 1;
    afx_dispatch::Check<Put>(VT_EMPTY, one);
    return DispMember{name,
                      id,
                      DispKind::Property,
                      vt,
                      {},
                      0,
                      &afx_dispatch::CallThunk<Get>,
                      &afx_dispatch::CallThunk<Put>};
}

// An event entry: only its types (the raiser builds the arguments).
consteval DispMember DispEvent(const wchar_t* name, DISPID id, std::string_view params) {
    const afx_dispatch::IdlParams p = afx_dispatch::ParseParams(params);
    return DispMember{name,    id,     DispKind::Event, VT_EMPTY, p.types, static_cast<uint8_t>(p.count),
                      nullptr, nullptr};
}

// The member of a DISPID, or nullptr.
const DispMember* AfxFindDispMember(std::span<const DispMember> table, DISPID id);

// IDispatch::GetIDsOfNames over a table (names case-insensitive, as automation asks); parameter names
// are not resolved.
HRESULT AfxDispatchGetIDsOfNames(std::span<const DispMember> table, LPOLESTR* names, UINT count, DISPID* ids);

// IDispatch::Invoke over a table: coerces every argument to its declared type (VariantChangeType), takes
// VT_I4, VT_BOOL and VT_BSTR by reference (also through a VT_VARIANT reference, as script hosts pass
// them), and calls the member. An exception inside a member gives its failure value (-1, false or empty)
// instead of reaching the caller.
HRESULT AfxDispatchInvoke(std::span<const DispMember> table, void* object, DISPID id, WORD flags,
                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);
