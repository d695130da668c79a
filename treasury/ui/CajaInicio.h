#pragma once
// "Inicio de Caja": the amount with which the session user's cash box starts.

// The screen and its recording; true when an opening was recorded.
bool AbrirCajaInicio();
