#pragma once
// The batches of electronic collection: the batches of the own company's media, a new batch of a
// month's unpaid instalments of a company category, viewing, deleting and sending a batch (the
// direct-debit files by FTP, or the payment network's coupons as PDF files).

// Opens the screen modally; it first asks for a medium while the own company has none.
void AbrirMediosCobrosElectronicos();
