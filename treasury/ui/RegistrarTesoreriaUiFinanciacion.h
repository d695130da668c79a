#pragma once

// The financing, currency and electronic collection screens, and the progress window of the financing loops and uploads.
void RegistrarTesoreriaUiFinanciacion();
