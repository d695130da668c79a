#pragma once
// "Seleccione RG830": an income-tax withholding regime of RG 830, with its rate, its non-taxable
// minimum and the withholding scale.

#include <QString>

// A non-empty caption replaces the default. Returns the modal result; IdRetGanRG830 is 0 unless a
// regime is confirmed.
int AbrirDlgRG830(const QString& Caption, int& IdRetGanRG830);
