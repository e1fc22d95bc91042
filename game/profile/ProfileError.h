#pragma once
// The failure raised by the profile's file formats and conversions: a damaged or foreign stored
// profile, an unreadable legacy file, a failed save. Callers that must never fail (loading at start,
// adopting a cloud copy) catch it, log it and fall back.
#include <stdexcept>
#include <string>

namespace okey {

class ProfileError : public std::runtime_error {
  public:
    explicit ProfileError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace okey
