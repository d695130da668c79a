#pragma once

// The VAT book's screens, registered for the main window's menu.
void RegistrarLibrosIVA();
