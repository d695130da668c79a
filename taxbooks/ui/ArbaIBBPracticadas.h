#pragma once
// "ARBANet - Exportar Percepciones" and "ARBANet - Exportar Retenciones": the gross-income
// perceptions made on sales and the withholdings made in payments for the Buenos Aires province
// agency, listed by month or fortnight, printed, and written as the agency's batch file packed in
// a zip named with its MD5 digest.

void AbrirArbaIBBPer_Practicadas();
void AbrirARBAIBBRet_Practicadas();
