// The one source of a precompiled-header set's anchor target (cmake/PrecompiledHeaders.cmake): the set is
// compiled with it, and every target of its kind reuses the result.
