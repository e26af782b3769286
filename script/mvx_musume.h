// What the daughter commands keep for others: the timing mode of the parameter-change notice, which
// the notice task reads to choose between the time-outs of schedule and of event progress.
#pragma once

// 1: the notice uses the time-outs of automatic schedule progress; other values those of events.
int MVX_GetNoticeMode();

// The task code of the parameter-change notice.
constexpr int kNoticeTask = 0x1F00;
