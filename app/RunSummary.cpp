#include "app/RunSummary.h"

#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

void RunSummary::Attach(Orvel::Engine& engine) { _engine = &engine; }

void RunSummary::Collect() { frames = Orvel::Time::frameCount(); }

void RunSummary::Print(std::FILE* out) const
{
    std::string joined;
    for (const auto& s : states)
        joined += (joined.empty() ? "" : ",") + s;
    std::fprintf(out, "kingfall: frames=%d score=%d best=%d level=%d zones_completed=%d states=%s\n", frames, score,
                 best, level, zonesCompleted, joined.c_str());
    std::fflush(out);
}
