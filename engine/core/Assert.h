#pragma once
// OKEY_ASSERT(condition, message): a check of a programmer's invariant (a broken call contract, a
// state the code can never reach), not of input. Input that may be bad is answered with a result
// value or a log line and a fallback; an assert is for what only a bug can cause.
//
// On in debug and sanitizer builds (NDEBUG not defined) and wherever OKEY_ENABLE_ASSERTS is
// defined; in release builds the condition is not evaluated. A failed assert prints the condition,
// the message and the place to stderr and aborts, so the sanitizer build stops at the first
// broken invariant with a stack trace.

namespace engine::detail {

// Prints the failure and aborts. Never returns.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line) noexcept;

}  // namespace engine::detail

#if !defined(NDEBUG) || defined(OKEY_ENABLE_ASSERTS)
#define OKEY_ASSERTS_ON 1
#define OKEY_ASSERT(condition, message)                                                            \
    do {                                                                                           \
        if (!(condition)) ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)
#else
#define OKEY_ASSERTS_ON 0
// The condition still has to compile, but is never evaluated.
#define OKEY_ASSERT(condition, message) \
    do {                                \
        (void)sizeof(!(condition));     \
    } while (false)
#endif
