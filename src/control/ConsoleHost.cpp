#include "control/ConsoleHost.h"

namespace quib {

void ConsoleHost::conversionFinished(const std::string& path, const ConversionResult& result) {
    using Outcome = ConversionResult::Outcome;
    switch (result.outcome) {
        case Outcome::Written: report_ << path << " -> " << result.output << '\n'; return;
        case Outcome::NotAPicture:
        case Outcome::Skipped: report_ << path << ": skipped, " << result.detail << '\n'; break;
        case Outcome::Cancelled: report_ << path << ": cancelled\n"; break;
        case Outcome::Failed: report_ << path << ": error: " << result.detail << '\n'; break;
    }
    ++filesNotWritten_;
}

}  // namespace quib
