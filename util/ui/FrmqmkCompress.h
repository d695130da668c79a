#pragma once
// The borderless progress form shown while a zip archive is written or extracted.

// Fills the progress slots of qmkCompress.h with this form.
void RegistrarFrmqmkCompress();
