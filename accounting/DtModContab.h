#pragma once
// The accounting data layer: journal entries and their links to the documents they post.
//
// The accounting tables are created where accounting is set up; until then every question here
// answers false, without a message.

// The document has a link to a journal entry that is still active (state 20).
bool EsComprobanteAsentado(int idComprobante);
