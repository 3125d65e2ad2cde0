#include "control/ConsoleHost.h"

#include "control/ReportText.h"

namespace quib {

void ConsoleHost::conversionFinished(const std::string& path, const ConversionResult& result) {
    using Outcome = ConversionResult::Outcome;
    const std::string name = ReportedName(path);
    switch (result.outcome) {
        case Outcome::Written: report_ << name << " -> " << ReportedName(result.output) << '\n'; return;
        case Outcome::NotAPicture:
        case Outcome::Skipped: report_ << name << ": skipped, " << ReportedText(result.detail) << '\n'; break;
        case Outcome::Cancelled: report_ << name << ": cancelled\n"; break;
        case Outcome::Failed: report_ << name << ": error: " << ReportedText(result.detail) << '\n'; break;
    }
    ++filesNotWritten_;
}

}  // namespace quib
