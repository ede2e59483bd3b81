// The command catalogue as text, one row per line:
//   under|name|menu id|form id|types|term|image|flags|conditions|shortcut|caption
// name "-" is a separator, "@key" a generated list (or the plug-in menus); types are letters
// P parent, R report, I input, T tools, D totals report, W web, B voucher-type entry; flags
// m main, d default; conditions are comma-separated keys read by the builder ("X" hidden when
// option X is set, "!X" hidden unless it is set, "empty:X" hidden when text option X is empty).
#include "admin/menus/command_catalogue.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "common/comma_text.h"

namespace quenda {

namespace {

constexpr std::string_view kCatalogue = R"(
|N_31|166||P|1868|-1|m|||
N_31|N_76|68||I|1635|59||||
N_31|-||||||||
N_31|n_branches|477||I|378|69||LockBranchDefCard||
N_31|-||||||||
N_31|N_Sync|696||I|7714|21||mainbranch||
N_31|-||||||||
N_31|N_GetposData|147||T|1869|60||ptp||
N_31|N_posTransData|148||T|1732|62||ptp||
N_31|-||||||||
N_31|N_ExportServerData|210||T|1870|61||||
N_31|N_ImportServerData|211||T|1871|63||||
N_31|-||||||||
N_31|N_ExportData|212||T|1872|60||||
N_31|N_ImportrData|213||T|1111|62||||
N_31|-||||||||
N_31|N_ImportCards|214||T|1312|64||||
N_31|-||||||||
N_31|N_32|-1||T|1783|20||||
|N_Storage|1||P|1873|-1|m|||
N_Storage|N_MaterialC|2||IW|55|3||||
N_Storage|N_ClassCard|3||IW|56|2||||
N_Storage|n_StorageCard|4||IW|1837|4||||
N_Storage|N_MatGroup|512||I|1874|29||||
N_Storage|N_MaterialCard|5||I|1875|69||||
N_Storage|N_Modifier|752||I|1781|40||||
N_Storage|N_SelectQuest|561||I|1876|148||!Res_EnableSelectQuest||
N_Storage|-||||||||
N_Storage|N_Barcode|675||P|275|-1|m|||
N_Barcode|N_BuildAndPrintBarcode|207||T|1838|9||||
N_Barcode|N_DesBarcode|6||T|1877|9||||
N_Storage|N_matpr|9||R|1878|68||||
N_Storage|N_Lastmat|10||RDW|1391|26|d|||
N_Storage|-||||||||
N_Storage|N_Purchase|1013||P|2688|29|d|||
N_Purchase|N_requiredMatList|680||R|1879|68||||
N_Purchase|N_75|11||RW|1884|67|d|||
N_Purchase|N_PurchasePlaning|1014||RW|9457|81|d|||
N_Storage|-||||||||
N_Storage|N_MoveItem|543||T|1880|76||||
N_Storage|N_levelingInventory|12||T|1819|21||||
N_Storage|-||||||||
N_Storage|N_StorMovRep|676||P|1881|-1||||
N_StorMovRep|N_MatSearch|766||R|2517|12||||
N_StorMovRep|N_MatBal|13||RDW|1841|22||||
N_StorMovRep|N_MaterialMov|14||RW|387|33||||
N_StorMovRep|N_matchart|481||R|1882|83||||
N_StorMovRep|N_expierdList|16||RW|479|70||||
N_StorMovRep|N_itemsAges|857||RW|1883|35||||
N_StorMovRep|N_MatAges|483||RW|9149|33||||
N_StorMovRep|N_MatWins|685||RW|1885|109|d|||
N_StorMovRep|N_MatPriceHis|399||R|1886|71||||
N_StorMovRep|N_ProcessRep|537||R|1887|12||||
N_StorMovRep|N_145|292||RW|1843|31||||
N_StorMovRep|N_StaticMats|707||RW|9458|32||||
N_StorMovRep|N_MostActiveMats|708||RW|2079|33||||
N_StorMovRep|N_MatsCompar|709||RW|2082|34||||
N_StorMovRep|N_MatList|710||RW|2086|35||||
N_StorMovRep|N_AlternativeItems|1024||RW|488|103||||
N_StorMovRep|N_bill_credits|683||R|1888|14||||
N_StorMovRep|N_MAtToTals|540||RW|1889|54||||
N_StorMovRep|N_negativeOutput|695||RW|7705|61||||
N_Storage|N_ClientStorReports|759||P|204|-1||||
N_ClientStorReports|N_MatDetInStorage|398||R|1675|66||||
N_ClientStorReports|N_SalesBySupplier|760||RW|8669|31||||
N_Storage|N_SnReports|598||P|1218|-1||||
N_SnReports|N_Sn|482||RW|1890|70||||
N_SnReports|N_EditSn|572||T|1891|72||||
N_Storage|N_BranshMat|677||P|1892|-1|m|||
N_BranshMat|N_SetBranchPriceList|560||RW|1892|14||||
N_BranshMat|N_BranshMatBal|484||R|1894|94||||
N_Storage|N_SalesReport|509||RDW|1895|31|d|||
N_Storage|N_RefReports|736||P|3118|-1|m|||
N_RefReports|N_FindRep|737||RW|1896|66||||
N_RefReports|N_RefBills|902||RW|1487|68||||
N_RefReports|N_BillrefRep|539||RW|8348|109||||
N_Storage|-||||||||
N_Storage|N_37|414||T|436|32||||
N_Storage|N_RePriceItems|788||P|1897|-1||||
N_RePriceItems|N_RePriceMat|208||T|1897|72||||
N_RePriceItems|N_RePriceMatReport|789||T|9084|12||||
N_Storage|N_MatDisCount|209||I|1898|73||||
N_Storage|N_AutoBuildMat|290||T|1432|30||||
|N_Acc|20||P|1899|-1|m|||
N_Acc|N_AccCard|21||I|1|0|||Ctrl+T|
N_Acc|-||||||||
N_Acc|N_CostCenter|430||P|1327|74|m|||
N_CostCenter|N_CC|22||I|1900|23||||
N_CostCenter|N_ConectCcwithAcc|23||I|1901|75||||
N_CostCenter|N_CCRep|206||R|45|24||||
N_CostCenter|N_CCMatRep|682||R|1902|26||||
N_CostCenter|N_CCBalance|665||R|1903|8||||
N_Acc|-||||||||
N_Acc|N_Curecncy|376||P|1668|71|m|||
N_Curecncy|N_95|24||I|1669|14||||
N_Curecncy|N_CurrencyHistory|377||R|7754|104||||
N_Curecncy|N_16|428||R|1673|103||||
N_Curecncy|N_40|429||T|1904|102||||
N_Acc|-||||||||
N_Acc|N_MoveAcc|294||P|1578|76||||
N_Acc|-||||||||
N_Acc|N_TeacherBook|25||RDW|6|47|d|||
N_Acc|N_DailyBook|26||RW|1686|19||||
N_Acc|N_DailyRep|27||R|224|82||||
N_Acc|N_50|29||R|1332|83||||
N_Acc|N_AccBal|28||RW|1324|86|d|||
N_Acc|N_AccsCrossBranchesReport|704||R|8009|81||||
N_Acc|N_23|30||RW|1847|8|d|||
N_Acc|-||||||||
N_Acc|n_Collation|525||P|1905|-1|m|||
n_Collation|n_collationCard|526||I|1907|14||||
n_Collation|n_collationSearch|534||RW|1908|12||||
N_Acc|-||||||||
N_Acc|N_FnalAccs|678||P|1128|-1||||
N_FnalAccs|N_Employed|293||RW|-1|77||||acc:03
N_FnalAccs|N_mot|31||RW|-1|78||||acc:02
N_FnalAccs|N_wings|32||RW|-1|79||||acc:01
N_Acc|-||||||||
N_Acc|N_12|358||P|1910|80||||
N_12|N_balancesheet|33||RW|-1|91||||acc:00
N_12|N_IncomeManuStat|359||RW|1911|89|d|||
N_12|N_CashFlow|361||RW|1569|88||||
N_Acc|N_160|289||PW|1912|1||||
N_Acc|N_StaticAccs|711||RW|1358|47||||
N_Acc|N_AccsAges|712||RW|1359|18||||
N_Acc|N_AccCollRate|713||RW|549|82||||
N_Acc|N_AccsCompar|714||RW|1363|83||||
N_Acc|-||||||||
N_Acc|N_AdvEndAcc|296||R|1913|84||||
N_Acc|N_ComperBal|295||R|1654|85||||
N_Acc|N_Ratio|362||R|1848|84||||
|n_assets|303||P|1914|-1|m|||
n_assets|N_67|304||I|272|5||||
n_assets|N_69|309||I|1427|6||||
n_assets|N_AssetLocation|450||I|1915|29||||
n_assets|-||||||||
n_assets|N_82|313||T|1849|58||||
n_assets|N_129|319||P|1916|94|m|||
N_129|N_92|320||I|1917|96||||
N_129|N_94|321||I|1918|97||||
N_129|N_97|322||I|1919|98||||
N_129|N_AssetMove|454||I|1920|94||||
n_assets|-||||||||
n_assets|N_122|379||P|1423|95|m|||
N_122|N_AssetBal|643||R|1921|22||||
N_122|N_109|380||R|1922|100||||
N_122|N_AssetOPRep|644||R|1923|12||||
N_122|N_119|381||R|340|99||||
N_122|N_128|382||R|1924|100||||
|N_Voucher|34||P|1925|-1|m|||
N_Voucher|N_61|36||I|1926|45||||
N_Voucher|N_GeneralBond|35||IW|99|48||||
N_Voucher|-||||||||
N_Voucher|@voucher||||||||
N_Voucher|-||||||||
N_Voucher|N_BondType|205||I|1558|92||LockBondDefCard||
N_Voucher|-||||||||
N_Voucher|N_moneyDispart|38||I|491|93||||
N_Voucher|N_payment|82||R|21|-1||||
N_Voucher|N_PaperNote|642||P|377|33||||
N_PaperNote|@papernote||||||||
N_PaperNote|N_NotePaperOperations|743||I|8533|36||LockPnDefCard||
N_PaperNote|N_NotePaper|486||I|1927|70||LockPnDefCard||
N_PaperNote|N_PnSearch|488||RDW|1928|109||||
N_Voucher|N_cust_bns|632||P|1929|-1|m|||
N_cust_bns|@custpay||||||||
N_cust_bns|N_cust_bn_card|633||I|1930|92||LockCustomBondDefCard||
N_Voucher|N_65|302||RW|207|49||||
|N_Bill|39||P|1931|-1|m|||
N_Bill|N_Bills|1000039|39|P|1932|-1|m|f48||
N_Bills|@bill||||||||
N_Bill|N_BillType|41||I|1464|108||LockBillDefCard||
N_Bill|N_BillSearch|42||RW|173|109|d|||
N_Bill|N_BillDet|201||RW|449|10||||
N_Bill|-||||||||
N_Bill|N_Cashbill|149||IW|993|112||||
N_Bill|N_CashClose|202||T|1126|111||||
N_Bill|-||||||||
N_Bill|N_Proffer|44||I|1853|40||||
N_Bill|N_Prsearch|45||R|1854|41||||
N_Bill|N_PrCom|491||R|1933|85||||
N_Bill|-||||||||
N_Bill|N_billprofit|46||R|1457|11||||
N_Bill|-||||||||
N_Bill|N_BillCollection|858||P|9151|107||||
N_BillCollection|N_billpayment|47||I|428|11||||
N_BillCollection|N_BillcollectionReport|859||RW|9152|41||||
N_Bill|-||||||||
N_Bill|N_PackingList|649||I|434|34||||
N_Bill|N_OtherBillOPtion|363||P|1935|105|m|f48||
N_OtherBillOPtion|N_CompressBill|364||T|1936|110||||
N_OtherBillOPtion|N_ReTransfer|472||T|1937|8||||
N_OtherBillOPtion|N_DelExpiredRef|472000|472|T|717|70||!DelExpireRef||
|N_pos|196||P|1938|-1|m|||
N_pos|n_mnuPOS|197||P|581|-1|m|f48||
n_mnuPOS|@pos||||||||
N_pos|N_POsDef|198||I|1939|115||LockPosDefCard||
N_pos|-||||||||
N_pos|N_138|199||R|1940|114||||
N_pos|N_PosCash|493||T|1941|63||!CentralCash||
N_pos|-||||||||
N_pos|N_PosDiscount|508||I|602|73||||
N_pos|N_PosVoucherDiscount|1022||I|4853|64||||
N_pos|N_PosSync|200000|200|R|1943|154||localsvc48||
N_pos|N_PosPost|781||T|7685|32||AutoPostPosBills||
N_pos|N_PosReports|782||P|1423|12||||
N_PosReports|N_Pos_EditMatPrice|783||RW|1103|72||||
N_PosReports|N_Pos_EditMatQantity|784||RW|1104|112||||
N_PosReports|N_Pos_Matdel|785||RW|3715|61||||
N_PosReports|N_Pos_ReturnBills|786||RW|1110|64||||
N_PosReports|N_Pos_discounts|853||RW|1898|73||||
N_PosReports|N_PosDiscountReport|901||RW|602|73||||
N_PosReports|N_PosVoucherDiscountVoucher|1023||RW|4853|64||||
N_PosReports|N_Pos_Perms|787||RW|1263|37||||
N_PosReports|N_137|200||R|1942|38||||
|N_Rest|48||P|1944|-1|m|||
N_Rest|N_113|49||I|1228|119||||
N_Rest|-||||||||
N_Rest|N_115|50||IW|1945|119||||
N_Rest|-||||||||
N_Rest|N_ResPrinter|190||TW|1947|114||adminlocal||
N_Rest|N_ResPrinterMonitor|872||RW|9170|58||||
N_Rest|-||||||||
N_Rest|N_125|191||P|192|124|m|||
N_125|N_130|192||IW|1948|121||||
N_125|N_131|193||I|1788|122||||
N_125|N_132|194||T|1786|123||||
N_Rest|-||||||||
N_Rest|N_Consumption|768||T|2125|58||Res_AutoConsumption||
N_Rest|N_KitScreen|383||T|1952|116||||
N_Rest|N_coordinator|852||T|813|116||||
N_Rest|N_ReadKitorder|383000|383|T|1953|33||||
N_Rest|N_resturantReports|723||P|8194|12||||
N_resturantReports|N_Resturant_BillSearch|724||RW|8189|41||||
N_resturantReports|N_Resturant_BillPrint|725||RW|8190|113||||
N_resturantReports|N_Resturant_AddOrders|734||RW|5565|62||||
N_resturantReports|N_Resturant_EditMatPrice|726||RW|1103|72||||
N_resturantReports|N_Resturant_EditMatQantity|735||RW|1104|17||||
N_resturantReports|N_Resturant_Matdel|733||RW|3715|61||||
N_resturantReports|N_Resturant_TbSiplit|727||RW|1248|69||||
N_resturantReports|N_Resturant_BillTableChange|728||RW|7592|119||||
N_resturantReports|N_Resturant_MatTableChange|729||RW|3468|112||||
N_resturantReports|N_GiftReport|538||RW|1956|120||||
N_resturantReports|N_Resturant_AddtionalTbreport|730||RW|8191|69||||
N_resturantReports|N_Resturant_DelAddtionalTbReport|731||RW|8192|97||||
N_resturantReports|N_Resturant_UndoTbClose|732||RW|8193|64||||
N_resturantReports|N_Reserv|585||R|1955|82||||
N_resturantReports|N_14|369||R|1957|57||||
N_resturantReports|N_OpenTblRepo|689||R|7645|19||||
N_resturantReports|N_ResSallesRep|688||RW|7623|31||||
N_resturantReports|N_56|195||R|1857|118||||
|N_ordermen|53||P|1958|-1|m|||
N_ordermen|NOrder|1000053|0|P|1959|-1|m|f48||
NOrder|@order||||||||
N_ordermen|-||||||||
N_ordermen|N_120|55||I|1960|128||||
N_ordermen|-||||||||
N_ordermen|N_105|56||R|1961|126||||
N_ordermen|N_103|57||R|1962|127||||
N_ordermen|N_107|58||R|1963|125||||
N_ordermen|N_101|59||R|1858|34||||
N_ordermen|-||||||||
N_ordermen|N_104|60||R|212|35||||
|N_24|61||P|1964|-1|m|||
N_24|N_25|62||IW|10|17||||
N_24|N_SpecailClientPr|185||I|1965|129||||
N_24|N_ClientDiscountClass|365||I|1966|130||||
N_24|N_ClientRegion|761||I|4915|4||||
N_24|N_ClientTargets|738||P|8355|-1|m|||
N_ClientTargets|N_ClientTargetsCard|739||I|8357|32||||
N_ClientTargets|N_ClientTargetsReport|740||RW|8356|33||||
N_24|N_ClientSearch|186||RW|1631|18||||
N_24|N_pc|518||P|1967|-1|m|||
N_pc|N_ClientPC|519||I|1968|37||||
N_pc|N_LinkCustPayments|523||T|1969|14||||
N_pc|N9|524||RW|1970|41|d|||
N_24|-||||||||
N_24|N_CustSta|63||RW|7|15|d|||
N_24|N_customerbal|64000|64|PW|1679|118|md|||
N_customerbal|N_9|64||R|1971|85||||
N_24|N_CustConfi|65||R|1972|84||||
N_24|N_ClientBal|187||RW|1619|56||||
N_24|N_Clientspoints|844||RW|9124|19||||
N_24|-||||||||
N_24|N_ClientZero|188||T|1973|55||||
N_24|N_EditClients|700||T|7856|32||||
N_24|-||||||||
N_24|N_ClientGrp|189||I|1974|16||||
|n_marketer|172||P|1975|-1|m|||
n_marketer|N_15|174||IW|543|83||||
n_marketer|N_Del_Groups|591||I|1976|16||||
n_marketer|N_AgentsTree|875||T|9175|0||||
n_marketer|N_DelTarget|595000|595|P|1977|-1|m|||
N_DelTarget|N_DetTargetCard|595||I|1978|32||||
N_DelTarget|N_DelTargetRep|597||RW|1979|33||||
n_marketer|N_36|175||RW|1702|44||||
n_marketer|N_DelCol|492||R|1980|46||||
n_marketer|N_pocketpc|458||P|1981|-1|m|||
N_pocketpc|N_importpacket|473||I|1982|69||||
N_pocketpc|N_DelWays|474||I|1983|28||||
N_pocketpc|N_DelWaysSearch|780||RW|9050|49||||
N_pocketpc|N_POcketSearch|475||RW|1984|109||||
N_pocketpc|N_POcketFollowUp|770||R|7875|127||empty:Pocket_GpsGuid||
N_pocketpc|N_POcketOptions|460||T|1985|39||||
|N_manufact|173||P|1986|-1|m|||
N_manufact|N_79|176||I|1798|29||||
N_manufact|N_80|177||I|1860|28||||
N_manufact|N_ProductionOrder|790||I|9093|128||||
N_manufact|-||||||||
N_manufact|N_126|178||R|1987|33||||
N_manufact|-||||||||
N_manufact|N_154|179||R|1991|135||||
N_manufact|N_155|180||R|1992|134||||
N_manufact|N_156|181||R|1993|133||||
N_manufact|N_157|182||R|1994|132||||
N_manufact|N_ProcessManufdifference|779||R|9002|71||||
N_manufact|N_CostPrice|368||R|1791|131||||
N_manufact|-||||||||
N_manufact|N_158|183||R|1861|51||||
N_manufact|N_98|184||R|1862|53||||
N_manufact|N_IndOrderSearch|871||RW|9162|41||||
N_manufact|-||||||||
N_manufact|N_repatiationManufacutre|184000|184|T|1995|8||f48||
|N_Bank|586||P|1996|-1|m|||
N_Bank|N_BankCard|503||I|1997|37||||
N_Bank|N_EsBankStat|587||R|1998|12||||
N_Bank|N_bank_reconciled|588||R|1999|21||||
N_Bank|N_Banks_Balances|694||R|7693|54||||
N_Bank|-||||||||
N_Bank|N_BankGroups|690||I|7689|-1||||
|N_Insur|544||P|380|-1|m|!EnableInsurance||
N_Insur|N_Insurance|546||I|2000|43||||
N_Insur|N_InsurStatment|545||R|2001|12||||
|@plugins||||||||||
|N_CustFroms|893||P|9377|-1||||
N_CustFroms|@forms||||||||
N_CustFroms|N_CustFromsReports|894||PW|1423|-1|m|forms||
N_CustFromsReports|@formreports||||||||
N_CustFroms|-||||||||
N_CustFroms|N_CustomizeForm|894||I|2042|65||||
|N_Report|170||P|2002|-1|m|||
N_Report|N_146|171||R|2003|136||||
N_Report|N_matsnapshot|495||R|1726|26||||
N_Report|N_UseSnapShot|494||R|609|16||||
N_Report|N_MissingRecords|765||RW|8736|60||||
N_Report|N_CustRep|496999|497|P|2004|-1|m|||
N_CustRep|@custrep||||||||
N_CustRep|-||||||||
N_CustRep|N_CustRepDef|497||I|2005|-1||||
|N_17|66||P|2006|-1|m|||
N_17|N_Calcualtor|69||T|2007|13||||
N_17|N_KeyBoard|167||T|1122|25||||
N_17|N_Options|70||T|1142|39||LockOptionsDefCard||
N_17|N_57|71||T|442|138||||
N_17|N_Backup|168||T|499|7||repdb||
N_17|N_Languages|66000|66|P|2008|-1|m|||
N_Languages|@lang||||||||
N_17|-||||||||
N_17|N_ChangePwd|66501|66|T|2010|122||||
N_17|-||||||||
N_17|N_ChangeUpdatePwd|66502|66|T|8490|71||admin||
N_17|-||||||||
N_17|N_PowerBiConnector|66506|66|T|0|38||admin||Microsoft Power BI Connector
N_17|N_RemoteAccess|66503|66|T|8586|73||admin||
N_17|-||||||||
N_17|N_UserActivity|17|66|R|987|142||||
N_17|N_OnlineUsers|66504|66|T|2011|16||p516||
N_17|-||||||||
N_17|N_Apps|66505|66|T|9410|106||admin||
N_17|-||||||||
N_17|N_WebHook|1026||I|0|60||admin||Webhooks
N_17|-||||||||
N_17|N_Plugins|169||T|1298|141||||
|N_7|67||P|1424|-1|m|||
N_7|N_210|73||T|1368|143||||
N_7|N_48|75||IW|1263|37||||
N_7|N_pertemp|573||IW|2012|37||||
N_7|N_PermissionsRequests|900||R|9402|57||||
N_7|-||||||||
N_7|n_accper|530||I|1906|72||||
N_7|N_terms|661||I|2013|8||||
N_7|N_Tax|74||I|1226|144||||
N_7|N_SpecailFields|645||I|194|65||||
N_7|N_VatStatment|542||RW|2014|19||!EnableVat||
N_7|N_CalcUt|7||I|2015|65||||
N_7|N_appoitment|1016||T|34|188||||
N_7|N_Baytypes|415||I|2016|36||LockPaymentsDefCard||
N_7|N_ItemSpec|575||I|1435|3||||
N_7|N_Delivery|656||P|1949|-1|m|||
N_Delivery|N_DeliveyCompany|908||P|9442|-1||||
N_DeliveyCompany|N_DeliveyCompanyCard|904||IW|9441|-1||||
N_DeliveyCompany|N_DeliveyCompanyCustomizePrice|909||I|8947|-1||||
N_Delivery|N_DriverCard|657||IW|1950|-1||||
N_Delivery|N_DriverTargets|877||P|9177|-1|m|||
N_DriverTargets|N_DriverTargetsCard|879||I|9179|32||||
N_DriverTargets|N_DriverTargetsReport|878||RW|9178|33||||
N_Delivery|N_DelivaryPrice|679||I|1951|14||||
N_Delivery|N_22|384||T|1772|117||||
N_Delivery|N_DeliverySearch|870||R|9161|109||||
N_Delivery|N_DriverBillCollect|1015||T|9439|107||||
N_Delivery|N_DriverCloseCash|757||T|8662|123||||
N_Delivery|N_DriverFollowUp|899||R|7875|127||empty:DriverGpsGuid||
N_7|N_External_Tools|1000067|0|P|2017|137||||
N_External_Tools|@tools||||||||
N_7|N_sign|298||P|62|-1|m|||
N_sign|N_44|299||I|2018|-1||||
N_sign|N_45|300||I|2019|-1||||
N_sign|N_54|301||R|2020|-1||||
N_7|N_autoRep|579||I|2022|57||||
N_7|N_TaskScheduler|715||I|8161|8||||
N_7|N_ReplicationServers|848||I|7950|69||repdb||
N_7|N_statment|661000|661|T|2023|54||oldwin||
N_7|N_Recycle|385||T|2196|197||||
|N_Floats|76||P|2024|-1|m|||
N_Floats|N_AccTree|77||T|1|-1||||
N_Floats|N_Material|78||T|51|-1||||
N_Floats|N_IndustryTree|351||T|46|-1||||
N_Floats|N_AssetsTree|350||T|2025|-1||||
N_Floats|N_CcTree|352||T|42|-1||||
N_Floats|N_Float_Bill|79||T|41|-1||||
N_Floats|N_MatCheck|80||T|14|-1||||
N_Floats|N_Order|81||T|16|-1||||
N_Floats|N_OrderTask|83||T|58|-1||||
N_Floats|N_Speed|84||T|59|-1||||
N_Floats|-||||||||
N_Floats|N_ItemPic|517||T|2027|31||||
N_Floats|N_drop_window|159||T|1719|50||||
N_Floats|-||||||||
N_Floats|N_Run|76001|76|T|2028|-1|||Ctrl+F|
|N_49|160||P|2029|-1|m|||
N_49|N_ScreenSecurity|161||T|1775|27||||
N_49|-||||||||
N_49|N_77|162||T|2030|21||||
N_49|-||||||||
N_49|N_LogOut|163||T|1233|145||||
N_49|N_51|160000|160|T|476|20||||
N_49|N_52|164||T|2031|150||||
N_49|N_53|165||T|2032|146||||
|N_26|165000|165|P|1426|-1|m|||
N_26|N_CheckForUpdate|165001|165|T|2033|62||||
N_26|n_UpdateFromFile|165002|165|T|2034|63||||
N_26|-||||||||
N_26|N_29|165003|165|T|2035|148||||
N_26|N_19|165004|165|T|2036|148||||
N_26|N_42|165005|165|T|2037|149||||
N_26|N_FeedBack|165006|165|T|2038|152||||
N_26|N_whatsnew|165007|165|T|2040|148||||
N_26|-||||||||
N_26|N_27|165009|165|T|247|147||||
|N_Updateprogram|165009|165|T|2041|-1||update||
)";

TMenuTypes TypesOf(std::string_view letters) {
  TMenuTypes t;
  for (char c : letters) {
    switch (c) {
      case 'P': t.Include(TMenuType::mtParent); break;
      case 'R': t.Include(TMenuType::mtReport); break;
      case 'I': t.Include(TMenuType::mtInput); break;
      case 'T': t.Include(TMenuType::mtTools); break;
      case 'D': t.Include(TMenuType::mtRTD); break;
      case 'W': t.Include(TMenuType::mtShowOnWeb); break;
      case 'B': t.Include(TMenuType::mtDynamicBonds); break;
      default: break;
    }
  }
  return t;
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    size_t bar = line.find('|', start);
    f.emplace_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  f.resize(11);
  return f;
}

int Number(const std::string& text, int fallback) { return text.empty() ? fallback : std::stoi(text); }

TCatalogueRow ParseRow(std::string_view line) {
  const std::vector<std::string> f = Fields(line);
  TCatalogueRow r;
  r.Under = f[0];
  r.Name = f[1];
  if (r.Name == "-") {
    r.Kind = TCatalogueRowKind::Separator;
    return r;
  }
  if (r.Name.starts_with('@')) {
    r.Name.erase(0, 1);
    r.Kind = r.Name == "plugins" ? TCatalogueRowKind::Plugins : TCatalogueRowKind::Generated;
    return r;
  }
  r.MenuId = Number(f[2], 0);
  r.FormId = Number(f[3], r.MenuId);
  r.Types = TypesOf(f[4]);
  r.Term = Number(f[5], 0);
  r.Image = Number(f[6], -1);
  r.Main = f[7].find('m') != std::string::npos;
  r.Default = f[7].find('d') != std::string::npos;
  SplitToStrArray(f[8], ",", r.Conditions, true, false);
  r.ShortCut = f[9];
  r.Caption = f[10];
  return r;
}

std::vector<TCatalogueRow> ParseCatalogue() {
  std::vector<TCatalogueRow> rows;
  std::string_view rest = kCatalogue;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (!line.empty()) rows.push_back(ParseRow(line));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return rows;
}

void AddOnce(std::vector<std::string>& list, const std::string& key) {
  if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
}

TCatalogueOptions CollectOptions() {
  TCatalogueOptions o;
  for (const TCatalogueRow& row : CommandCatalogue()) {
    for (std::string key : row.Conditions) {
      const bool text = key.starts_with("empty:");
      if (text) key.erase(0, 6);
      if (key.starts_with('!')) key.erase(0, 1);
      if (key.empty() || !std::isupper(static_cast<unsigned char>(key[0]))) continue;
      AddOnce(text ? o.Texts : o.Flags, key);
    }
  }
  return o;
}

}  // namespace

const std::vector<TCatalogueRow>& CommandCatalogue() {
  static const std::vector<TCatalogueRow> rows = ParseCatalogue();
  return rows;
}

const TCatalogueOptions& CatalogueOptions() {
  static const TCatalogueOptions options = CollectOptions();
  return options;
}

}  // namespace quenda
