/*
 * Formats the local date, giving an empty string if any step fails.
 */
#include "engine/platform/CalendarDate.h"

#include <ctime>

namespace engine {

std::string LocalCalendarDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return "";
  // A four-digit year takes 11 bytes with the terminator.
  char text[16];
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) return "";
  return text;
}

}  // namespace engine
