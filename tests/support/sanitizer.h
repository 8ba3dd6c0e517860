// Whether this build runs under AddressSanitizer: GCC says so with a macro, clang with a
// feature test.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define DOTWEAVE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOTWEAVE_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef DOTWEAVE_ADDRESS_SANITIZER
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
