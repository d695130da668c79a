#pragma once
// The registry entries of the one-article screens other screens open by name: movements, price
// update, pictures and supplier codes. The argument is the article's id.

void RegistrarPantallasArticulosConsultas();
