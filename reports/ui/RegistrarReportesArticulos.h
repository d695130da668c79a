#pragma once
// The article movement and stock reports, registered under the names the main window's menu uses.
void RegistrarReportesArticulos();
