/*
 * Serves IDispatch calls from a constant member table. Invoke finds the member by DISPID, checks
 * the call flags and argument count, and has an Arguments object coerce each caller variant to its
 * declared type. It then runs the member's thunk on that array. Arguments must outlive the thunk,
 * because the array can point into its local copies. A C++ exception from the thunk becomes a
 * failure value, and the call still returns S_OK.
 */
#include "classlib/AfxDispatch.h"

#include <vector>

// Events are skipped, so an event that shares a DISPID with a method or property can't be invoked
// in its place.
const DispMember* AfxFindDispMember(std::span<const DispMember> table, DISPID id) {
    for (const DispMember& m : table)
        if (m.id == id && m.kind != DispKind::Event) return &m;
    return nullptr;
}

// Resolves names[0] only. Further names are parameter names: their ids stay DISPID_UNKNOWN and the
// call returns DISP_E_UNKNOWNNAME, even when ids[0] was found.
HRESULT AfxDispatchGetIDsOfNames(std::span<const DispMember> table, LPOLESTR* names, UINT count,
                                 DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    for (const DispMember& m : table) {
        if (m.kind != DispKind::Event && names[0] && ::_wcsicmp(m.name, names[0]) == 0) {
            ids[0] = m.id;
            break;
        }
    }
    if (ids[0] == DISPID_UNKNOWN || count > 1) hr = DISP_E_UNKNOWNNAME;
    return hr;
}

namespace {

// The value a member gives when it failed inside.
void FailureValue(VARTYPE vt, VARIANT* result) {
    // Void members have no value to report, and a caller may have asked for no result.
    if (!result || vt == VT_EMPTY) return;
    ::VariantClear(result);
    result->vt = vt;
    switch (vt) {
    case VT_I2:
        result->iVal = -1;
        break;
    case VT_I4:
        result->lVal = -1;
        break;
    case VT_BOOL:
        result->boolVal = VARIANT_FALSE;
        break;
    case VT_BSTR:
        // A failed string member gives an allocated empty string, which the caller frees like any
        // other result.
        result->bstrVal = ::SysAllocString(L"");
        break;
    case VT_DISPATCH:
        result->pdispVal = nullptr;
        break;
    default:
        result->vt = VT_EMPTY;
        break;
    }
}

// The arguments of one call: coerced copies for values, pointers into the caller's variants for
// references. A reference argument passed by value gets a local copy (the written value is dropped).
class Arguments {
public:
    // Both vectors get their final size here and never grow, so pointers from m_args into m_locals
    // stay valid.
    explicit Arguments(std::size_t n) : m_args(n), m_locals(n) {
        for (auto& v : m_args) ::VariantInit(&v);
        for (auto& v : m_locals) ::VariantInit(&v);
    }
    // By-reference entries own nothing: they point into the caller's memory or into m_locals,
    // which is cleared separately.
    ~Arguments() {
        for (auto& v : m_args)
            if (!(v.vt & VT_BYREF)) ::VariantClear(&v);
        for (auto& v : m_locals) ::VariantClear(&v);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // Fills argument i from the caller's variant. On failure the entry must not reach a thunk; the
    // destructor still cleans up.
    HRESULT Set(std::size_t i, VARIANT* given, VARTYPE want) {
        if (!(want & VT_BYREF)) {
            if (want == VT_VARIANT) return ::VariantCopyInd(&m_args[i], given);
            HRESULT hr = ::VariantChangeType(&m_args[i], given, 0, want);
            if (SUCCEEDED(hr) && want == VT_BOOL) {
                // The integer the caller gave, for members that tell 1 from other true values.
                VARIANT number;
                ::VariantInit(&number);
                long raw = m_args[i].boolVal ? 1 : 0;
                // Looks through a script variable's reference to see the type it really holds. A
                // VT_BOOL source is left out because its true converts to -1, while raw has to be
                // 1.
                VARIANT* source =
                    given->vt == (VT_BYREF | VT_VARIANT) && given->pvarVal ? given->pvarVal : given;
                if ((source->vt & ~VT_BYREF) != VT_BOOL &&
                    SUCCEEDED(::VariantChangeType(&number, source, 0, VT_I4)))
                    raw = number.lVal;
                ::VariantClear(&number);
                // The integer travels in two spare VARIANT fields, and FromVariant joins them
                // again for DispBool. A given 0x00010002 is stored as 2 here and 1 in wReserved3.
                m_args[i].wReserved2 = static_cast<WORD>(raw & 0xFFFF);
                m_args[i].wReserved3 = static_cast<WORD>((static_cast<unsigned long>(raw) >> 16) & 0xFFFF);
            }
            return hr;
        }
        const VARTYPE base = want & ~VT_BYREF;
        VARIANT* target = nullptr;
        if (given->vt == want) {
            m_args[i] = *given; // the pointer itself
            // Zero tells FromVariant that the pointer is the caller's own, so a DispCallerBuffer
            // receives it; with 1 it receives null.
            m_args[i].wReserved1 = 0;
            return S_OK;
        }
        if (given->vt == (VT_BYREF | VT_VARIANT) && given->pvarVal) {
            // A script host's variable: coerce it in place and point into it.
            target = given->pvarVal;
            // Only one level of indirection is followed.
            if (target->vt & VT_BYREF) return DISP_E_TYPEMISMATCH;
            if (target->vt != base) {
                // Converting in place lets the script see what the member writes. An empty
                // variable passed for a long* becomes a VT_I4 of 0 first.
                HRESULT hr = ::VariantChangeType(target, target, 0, base);
                if (FAILED(hr)) return hr;
            }
        } else {
            HRESULT hr = ::VariantChangeType(&m_locals[i], given, 0, base);
            if (FAILED(hr)) return hr;
            target = &m_locals[i];
        }
        m_args[i].vt = want;
        m_args[i].wReserved1 = 1; // points into a variant, not into the caller's own memory
        switch (base) {
        case VT_I4:
            m_args[i].plVal = &target->lVal;
            break;
        case VT_BOOL:
            m_args[i].pboolVal = &target->boolVal;
            break;
        case VT_BSTR:
            m_args[i].pbstrVal = &target->bstrVal;
            break;
        default:
            return DISP_E_TYPEMISMATCH;
        }
        return S_OK;
    }
    VARIANT* Data() { return m_args.data(); }

private:
    std::vector<VARIANT> m_args;
    std::vector<VARIANT> m_locals;
};

} // namespace

// A property takes no argument on get and one, of the property's own type, on put. Errors found
// before the thunk runs come back as an HRESULT.
HRESULT AfxDispatchInvoke(std::span<const DispMember> table, void* object, DISPID id, WORD flags,
                          DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT* argErr) {
    const DispMember* m = AfxFindDispMember(table, id);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none{};
    if (!params) params = &none;
    if (params->cArgs && !params->rgvarg) return E_INVALIDARG;

    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    std::size_t want = m->paramCount;
    const VARTYPE* types = m->params.data();
    VARTYPE putType[1] = {m->result};
    DispThunk thunk = m->call;
    if (m->kind == DispKind::Property) {
        if (put) {
            want = 1;
            types = putType;
            thunk = m->put;
            // A put returns nothing, so the caller's result variant is left untouched.
            result = nullptr;
        } else if (!(flags & DISPATCH_PROPERTYGET)) {
            return DISP_E_MEMBERNOTFOUND;
        }
    } else {
        // Methods also accept the property-get flag, since some automation clients set it for
        // calls whose value they use.
        if (put || !(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    }
    const UINT named = params->cNamedArgs;
    // The only named argument allowed is DISPID_PROPERTYPUT, which marks the new value of a put. A
    // put without it is accepted too.
    if (named > (put ? 1u : 0u)) return DISP_E_NONAMEDARGS;
    if (named == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return DISP_E_NONAMEDARGS;
    if (params->cArgs != want) return DISP_E_BADPARAMCOUNT;

    Arguments args(want);
    // With three parameters, i = 0 reads rgvarg[2]. The index reported through argErr is the
    // rgvarg position, not the parameter number.
    for (std::size_t i = 0; i < want; ++i) {
        // rgvarg holds the arguments last first.
        HRESULT hr = args.Set(i, &params->rgvarg[want - 1 - i], types[i]);
        if (FAILED(hr)) {
            if (argErr) *argErr = static_cast<UINT>(want - 1 - i);
            return DISP_E_TYPEMISMATCH;
        }
    }
    VARIANT local;
    ::VariantInit(&local);
    // Initialised, not cleared: the caller's result may hold uninitialised memory. When no result
    // is wanted, the thunk writes to local, and clearing that frees a returned string or object.
    if (result) ::VariantInit(result);
    try {
        thunk(object, args.Data(), result ? result : &local);
    } catch (...) {
        FailureValue(m->result, result);
    }
    ::VariantClear(&local);
    return S_OK;
}
