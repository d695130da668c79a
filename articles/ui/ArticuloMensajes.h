#pragma once
// "Notas Artículo": the dated notes of one article, one at a time, opened on the newest.

void AbrirArticuloMensajes(int IdArticulo);
