#pragma once
// The SQL console: an administrator types a query or an update, runs it on the firm's database and
// sees a query's rows in a grid that can be saved as a spreadsheet.

// Opens the console for a user granted ActTAdminConsultaSQL; anyone else is told and nothing
// opens. Modal, freed on closing.
void AbrirConsultaSQL();
