#pragma once
// The Reports menu's commands on the main window.

class VrelMainForm;

void RegisterReportCommands(VrelMainForm& mainForm);
