#pragma once
// The workstation's default database server and port.

// Shows the stored values; on OK stores the edited ones and returns true, on Cancel stores nothing
// and returns false.
bool AbrirServerPort();
