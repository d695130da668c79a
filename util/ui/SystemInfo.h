#pragma once
// The window that reports the workstation's processor, memory, operating system, screen and
// network data. The public address is asked of an echo service in the background when the window
// opens; offline it stays empty.

void AbrirSystemInfo();
