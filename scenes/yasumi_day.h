// The model's side of a holiday at home: what the hub changes when it enters the day, at the start of
// the day and at its end, and the facts of the day it asks (music, the last day of play, the policy
// day, her bad condition, whether the adventure is open).
#pragma once

// The adventure's first area visited when it is open; the lesson days of the term entered.
void HubEnterDay();
// The start-of-day updates of the daughter, her interests, the friends and the schedule, the work
// cells the scripts read, her idle figure's motion.
void HubStartOfDay();
// Today's music: months 3-6 4, 7-9 5, 10-11 6, 12-2 7; 13 while her bad condition is 11 or 12.
int HubSeasonMusic();
// From April 5th 2009 on, the day ends the play.
bool HubDayEndsGame();
// The first of a month or the first week of a school year: the policy is chosen.
bool HubPolicyDay();
int HubBadCondition();
bool HubAdventureOpen();
// The end-of-day rules for the day flags: the day counts, her sociability streak, and her
// friendliness toward the parent when they have not talked for weeks. True when that changed (the
// change is in her change log, for the notice).
bool HubEndOfDay(int day_flags);
