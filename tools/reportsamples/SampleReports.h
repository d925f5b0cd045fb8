#pragma once

#include "reporting/PrintRows.h"
#include "reporting/ReportOrg.h"
#include "reporting/ReportRun.h"

#include <vector>

// One realistic committee's data for every layout, made up but shaped like a real filing:
// what the report pictures and the rendering benchmark print.
ReportRun SampleFilingRun(int extraRows = 0);
ReportRun SampleIndependentRun();
ReportOrg SampleOrg(int committeeType);
std::vector<RegisterPrintRow> SampleRegister(int rows = 140);
std::vector<AccountPrintRow> SampleAccounts();
