#pragma once

// Fills what the mailing of documents and the mail accounts screen take from documents.
void RegistrarEnvioMail();
