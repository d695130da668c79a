#pragma once
// The price checker filling the screen, for the users who only consult prices: scan or type a code,
// see the article's picture, description, brand and price.

// Shows the display modally until Esc closes it.
void MostrarArticulosDisplay();
