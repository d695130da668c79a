#pragma once

// The financing and currency screens, and the progress window of the financing loops and uploads.
void RegistrarTesoreriaUiFinanciacion();
