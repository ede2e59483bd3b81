-- #version 2 (raise it with every change of this file: a company runs the routines again only
-- when the version of its packaged file is above the one it stored)
-- Stored routines of a company database. Business code calls them by name; each keeps the
-- argument order and the output its callers read. Routines that take a table name check it
-- against a plain identifier pattern before it reaches a statement, since the name arrives as
-- text from the caller.
--
-- The file is split into statements at the DELIMITER lines, as the server's own client does.

DELIMITER $$

-- Rejects anything but [A-Za-z0-9_] names, optionally qualified by a database name.
DROP FUNCTION IF EXISTS acc_CheckTableName $$
CREATE FUNCTION acc_CheckTableName(tbname VARCHAR(200)) RETURNS VARCHAR(200) DETERMINISTIC
BEGIN
  IF tbname IS NULL OR tbname NOT REGEXP '^[A-Za-z0-9_]+([.][A-Za-z0-9_]+)?$' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'invalid table name';
  END IF;
  RETURN CONCAT('`', REPLACE(tbname, '.', '`.`'), '`');
END $$

-- Sets res to the stored value of option key in table tbname, or to def when there is none.
DROP PROCEDURE IF EXISTS acc_GetOption $$
CREATE PROCEDURE acc_GetOption(IN opkey VARCHAR(255), IN def TEXT, IN tbname VARCHAR(200), OUT res TEXT)
BEGIN
  SET @acc_opt_key = opkey, @acc_opt_val = NULL, @acc_opt_found = 0;
  SET @acc_opt_sql = CONCAT('SELECT OP_Value, 1 INTO @acc_opt_val, @acc_opt_found FROM ',
                            acc_CheckTableName(tbname), ' WHERE OP_Var = ? LIMIT 1');
  PREPARE acc_opt_stmt FROM @acc_opt_sql;
  EXECUTE acc_opt_stmt USING @acc_opt_key;
  DEALLOCATE PREPARE acc_opt_stmt;
  SET res = IF(@acc_opt_found = 1, @acc_opt_val, def);
END $$

-- Afterwards table tbname holds value under key (updated when the key exists, else inserted).
DROP PROCEDURE IF EXISTS acc_SaveOption $$
CREATE PROCEDURE acc_SaveOption(IN opkey VARCHAR(255), IN opvalue TEXT, IN tbname VARCHAR(200))
BEGIN
  DECLARE t VARCHAR(210) DEFAULT acc_CheckTableName(tbname);
  SET @acc_opt_key = opkey, @acc_opt_val = opvalue, @acc_opt_found = 0;
  SET @acc_opt_sql = CONCAT('SELECT 1 INTO @acc_opt_found FROM ', t, ' WHERE OP_Var = ? LIMIT 1');
  PREPARE acc_opt_stmt FROM @acc_opt_sql;
  EXECUTE acc_opt_stmt USING @acc_opt_key;
  DEALLOCATE PREPARE acc_opt_stmt;
  IF @acc_opt_found = 1 THEN
    SET @acc_opt_sql = CONCAT('UPDATE ', t, ' SET OP_Value = ? WHERE OP_Var = ?');
  ELSE
    SET @acc_opt_sql = CONCAT('INSERT INTO ', t, ' (OP_Value, OP_Var) VALUES (?, ?)');
  END IF;
  PREPARE acc_opt_stmt FROM @acc_opt_sql;
  EXECUTE acc_opt_stmt USING @acc_opt_val, @acc_opt_key;
  DEALLOCATE PREPARE acc_opt_stmt;
END $$

-- Sets res to the user's stored value of a control in a user-option table (qualified by its
-- database), or to def when the user has none.
DROP PROCEDURE IF EXISTS acc_ReadUserOption $$
CREATE PROCEDURE acc_ReadUserOption(IN controlid INT, IN def TEXT, IN userid INT,
                                    IN tbname VARCHAR(200), OUT res TEXT)
BEGIN
  SET @acc_uo_control = controlid, @acc_uo_user = userid, @acc_uo_val = NULL, @acc_uo_found = 0;
  SET @acc_uo_sql = CONCAT('SELECT CONTROL_VALUE, 1 INTO @acc_uo_val, @acc_uo_found FROM ',
                           acc_CheckTableName(tbname),
                           ' WHERE USER_ID = ? AND CONTROL_ID = ? ORDER BY ID LIMIT 1');
  PREPARE acc_uo_stmt FROM @acc_uo_sql;
  EXECUTE acc_uo_stmt USING @acc_uo_user, @acc_uo_control;
  DEALLOCATE PREPARE acc_uo_stmt;
  SET res = IF(@acc_uo_found = 1, @acc_uo_val, def);
END $$

-- Part idx (counted from 0) of str split at sep; empty when str has fewer parts.
DROP FUNCTION IF EXISTS Acc_GetStrbyIndex $$
CREATE FUNCTION Acc_GetStrbyIndex(str TEXT, sep VARCHAR(50), idx INT) RETURNS TEXT DETERMINISTIC
BEGIN
  DECLARE parts INT;
  IF str IS NULL OR sep IS NULL OR sep = '' OR idx < 0 THEN
    RETURN IF(idx = 0, str, '');
  END IF;
  SET parts = (CHAR_LENGTH(str) - CHAR_LENGTH(REPLACE(str, sep, ''))) DIV CHAR_LENGTH(sep) + 1;
  IF idx >= parts THEN
    RETURN '';
  END IF;
  RETURN SUBSTRING_INDEX(SUBSTRING_INDEX(str, sep, idx + 1), sep, -1);
END $$

-- Sets, in tree table tbname, column countcol of every row to the number of rows whose
-- parentcol holds that row's idcol.
DROP PROCEDURE IF EXISTS acc_CorrectSonsCount $$
CREATE PROCEDURE acc_CorrectSonsCount(IN tbname VARCHAR(200), IN idcol VARCHAR(64),
                                      IN parentcol VARCHAR(64), IN countcol VARCHAR(64))
BEGIN
  DECLARE t VARCHAR(210) DEFAULT acc_CheckTableName(tbname);
  DECLARE i VARCHAR(210) DEFAULT acc_CheckTableName(idcol);
  DECLARE p VARCHAR(210) DEFAULT acc_CheckTableName(parentcol);
  DECLARE c VARCHAR(210) DEFAULT acc_CheckTableName(countcol);
  SET @acc_sons_sql = CONCAT('UPDATE ', t, ' AS f SET f.', c, ' = (SELECT COUNT(*) FROM (SELECT ',
                             p, ' AS pid FROM ', t, ') AS s WHERE s.pid = f.', i, ')');
  PREPARE acc_sons_stmt FROM @acc_sons_sql;
  EXECUTE acc_sons_stmt;
  DEALLOCATE PREPARE acc_sons_stmt;
END $$

-- Login check. res: the user id when accepted; -1 unknown user or wrong password, -2 user not
-- active, -3 not a working day of the user, -4 outside the user's working hours, -5 no
-- password stored for the user (such a row cannot be logged into), -6 the branch asked for
-- does not exist. @GV_Branch_br_id: the branch of the login (the one asked for, else 0).
DROP PROCEDURE IF EXISTS acc_authenticate $$
CREATE PROCEDURE acc_authenticate(IN uname VARCHAR(100), IN pwd VARCHAR(100), IN langid INT,
                                  IN havebranch INT, IN branchid INT, IN pwdonly INT,
                                  IN computer VARCHAR(255), IN islocal INT,
                                  OUT res INT, OUT permited_branches TEXT)
proc: BEGIN
  DECLARE uid INT DEFAULT 0;
  DECLARE stored VARCHAR(100);
  DECLARE active VARCHAR(1);
  SET @GV_Branch_br_id = IFNULL(branchid, 0), permited_branches = '';
  IF pwdonly = 1 THEN
    SELECT User_Permissions_ID INTO uid FROM user_permissions
      WHERE Password <> '' AND UPPER(Password) = UPPER(pwd) ORDER BY User_Permissions_ID LIMIT 1;
  ELSE
    SELECT User_Permissions_ID INTO uid FROM user_permissions WHERE User_Name = uname LIMIT 1;
  END IF;
  IF uid = 0 THEN
    SET res = -1; LEAVE proc;
  END IF;
  SELECT Password, Is_Active INTO stored, active FROM user_permissions WHERE User_Permissions_ID = uid;
  IF IFNULL(stored, '') = '' THEN
    SET res = -5; LEAVE proc;
  END IF;
  IF UPPER(stored) <> UPPER(pwd) THEN
    SET res = -1; LEAVE proc;
  END IF;
  IF active <> 'Y' THEN
    SET res = -2; LEAVE proc;
  END IF;
  -- working days and hours came with a later upgrade step; older databases have no limits
  IF uid <> 1 AND EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = DATABASE()
                          AND table_name = 'user_permissions' AND column_name = 'checkworkingstimes') THEN
    SET @acc_auth_uid = uid, @acc_auth_check = 'N', @acc_auth_days = NULL,
        @acc_auth_stime = NULL, @acc_auth_etime = NULL;
    PREPARE acc_auth_stmt FROM 'SELECT checkworkingstimes, workingdays, workingstime, workingetime
      INTO @acc_auth_check, @acc_auth_days, @acc_auth_stime, @acc_auth_etime
      FROM user_permissions WHERE User_Permissions_ID = ?';
    EXECUTE acc_auth_stmt USING @acc_auth_uid;
    DEALLOCATE PREPARE acc_auth_stmt;
    IF @acc_auth_check = 'Y' THEN
      -- day value 1 is Sunday, as DAYOFWEEK counts
      IF SUBSTRING(IFNULL(@acc_auth_days, '1111111'), DAYOFWEEK(CURDATE()), 1) <> '1' THEN
        SET res = -3; LEAVE proc;
      END IF;
      IF NOT (IFNULL(@acc_auth_stime, 0) = IFNULL(@acc_auth_etime, 0)
              OR CURTIME() BETWEEN @acc_auth_stime AND @acc_auth_etime) THEN
        SET res = -4; LEAVE proc;
      END IF;
    END IF;
  END IF;
  IF havebranch = 1 AND IFNULL(branchid, 0) > 0 THEN
    SET @acc_auth_found = 0, @acc_auth_br = branchid;
    IF EXISTS (SELECT 1 FROM information_schema.tables
               WHERE table_schema = DATABASE() AND table_name = 'comp_branchs') THEN
      PREPARE acc_auth_stmt FROM 'SELECT 1 INTO @acc_auth_found FROM comp_branchs WHERE br_id = ? LIMIT 1';
      EXECUTE acc_auth_stmt USING @acc_auth_br;
      DEALLOCATE PREPARE acc_auth_stmt;
    END IF;
    IF @acc_auth_found <> 1 THEN
      SET res = -6; LEAVE proc;
    END IF;
  END IF;
  SET res = uid;
END $$

-- 1 when an active user with that stored password form is the administrator, or a user marked
-- supervisor (user_IsSupervisor) holding privilege priv of application appid in the privilege
-- text; else 0. A database from before the upgrade that adds the flag has no supervisors but
-- the administrator.
DROP FUNCTION IF EXISTS acc_CheckSuperVisor $$
CREATE FUNCTION acc_CheckSuperVisor(pwd VARCHAR(100), priv INT, appid INT) RETURNS INT
  READS SQL DATA
BEGIN
  IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = DATABASE()
             AND table_name = 'user_permissions' AND column_name = 'user_IsSupervisor') THEN
    RETURN EXISTS (SELECT 1 FROM user_permissions
                   WHERE Password <> '' AND UPPER(Password) = UPPER(pwd) AND Is_Active = 'Y'
                     AND (User_Permissions_ID = 1
                          OR (user_IsSupervisor = 'Y'
                              AND acc_HasPrivilege(IFNULL(Permision, ''), priv, appid) = 1)));
  END IF;
  RETURN EXISTS (SELECT 1 FROM user_permissions
                 WHERE User_Permissions_ID = 1 AND Password <> '' AND UPPER(Password) = UPPER(pwd)
                   AND Is_Active = 'Y');
END $$

-- 1 when privilege text perm grants privilege priv of application appid: elements separated by
-- ",", application 0 without prefix, others as "id:bits"; character priv of the bits is '1'.
DROP FUNCTION IF EXISTS acc_HasPrivilege $$
CREATE FUNCTION acc_HasPrivilege(perm TEXT, priv INT, appid INT) RETURNS INT DETERMINISTIC
BEGIN
  DECLARE n INT DEFAULT 0;
  DECLARE e TEXT;
  DECLARE bits TEXT;
  WHILE n < (CHAR_LENGTH(perm) - CHAR_LENGTH(REPLACE(perm, ',', ''))) + 1 DO
    SET e = Acc_GetStrbyIndex(perm, ',', n);
    SET bits = NULL;
    IF LOCATE(':', e) > 0 THEN
      IF SUBSTRING_INDEX(e, ':', 1) = CAST(appid AS CHAR) THEN
        SET bits = SUBSTRING_INDEX(e, ':', -1);
      END IF;
    ELSEIF appid = 0 THEN
      SET bits = e;
    END IF;
    IF bits IS NOT NULL THEN
      RETURN IF(priv >= 1 AND SUBSTRING(bits, priv, 1) = '1', 1, 0);
    END IF;
    SET n = n + 1;
  END WHILE;
  RETURN 0;
END $$

-- The next free item code of a class: the class code followed by a four-digit serial one above
-- the highest serial in use under that code.
DROP FUNCTION IF EXISTS Acc_GeneratMatCode $$
CREATE FUNCTION Acc_GeneratMatCode(classid INT) RETURNS VARCHAR(255) READS SQL DATA
BEGIN
  DECLARE prefix VARCHAR(255) DEFAULT '';
  DECLARE n BIGINT DEFAULT 0;
  DECLARE code VARCHAR(255);
  SELECT IFNULL(Material_Class_Code, '') INTO prefix FROM material_class
    WHERE Material_Class_ID = classid LIMIT 1;
  SELECT IFNULL(MAX(CAST(SUBSTRING(Material_code, CHAR_LENGTH(prefix) + 1) AS UNSIGNED)), 0) INTO n
    FROM material
    WHERE LEFT(Material_code, CHAR_LENGTH(prefix)) = prefix
      AND SUBSTRING(Material_code, CHAR_LENGTH(prefix) + 1) REGEXP '^[0-9]+$';
  REPEAT
    SET n = n + 1;
    SET code = CONCAT(prefix, LPAD(n, 4, '0'));
  UNTIL NOT EXISTS (SELECT 1 FROM material WHERE Material_code = code) END REPEAT;
  RETURN code;
END $$

-- One row holding every company option the session loads, each column read from the option of
-- the same name without its "GV_..." prefix (NULL when the company has not stored it; the
-- loader gives each kind its own default then). reload is accepted for the call form only.
DROP PROCEDURE IF EXISTS acc_getoptions $$
CREATE PROCEDURE acc_getoptions(IN reload INT)
BEGIN
  SELECT
    (SELECT OP_Value FROM a_options WHERE OP_Var='DateFormat') AS `GV_OPtion_DateFormat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CashId') AS `GV_Option_CashId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CurId') AS `GV_Option_CurId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ThereDataCollector') AS `GV_Option_ThereDataCollector`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='quendaversion') AS `GV_Option_quendaversion`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='usehijri') AS `GV_option_usehijri`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='GiftAccId') AS `GV_OPtion_GiftAccId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AGiftAccId') AS `GV_OPtion_AGiftAccId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SupAcc') AS `GV_Option_SupAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ClientAcc') AS `GV_Option_ClientAcc`,
    -- the client card names the shared customer account under DEF_clientsAcc
    COALESCE(NULLIF((SELECT OP_Value FROM a_options WHERE OP_Var='AllClientsAcc'), '0'),
             (SELECT OP_Value FROM a_options WHERE OP_Var='DEF_clientsAcc')) AS `GV_Option_AllClientsAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DefDiscount') AS `GV_Option_DefDiscount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='fastpayDiscount') AS `GV_Option_fastpayDiscount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='cost4aacc') AS `GV_Option_cost4aacc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='OrderMMByMadeanThenDaen') AS `GV_OPtion_OrderMMByMadeanThenDaen`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowBillOrderNo') AS `GV_OPtion_ShowBillOrderNo`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='OrderAlertDays') AS `GV_OPtion_OrderAlertDays`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CalcBillWinsPrIndex') AS `GV_Option_CalcBillWinsPrIndex`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ProfitPercentType') AS `GV_Option_ProfitPercentType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='billcostPrIndex') AS `GV_OPT_billcostPrIndex`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Ask4PersonCount') AS `GV_OPtion_Ask4PersonCount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Ask4ResPaytype') AS `GV_OPtion_Ask4ResPaytype`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Ask4TbGarsonName') AS `GV_OPtion_Ask4TbGarsonName`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='checkGarsonOnTbClose') AS `GV_OPtion_checkGarsonOnTbClose`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MultiGrasonsforTb') AS `GV_OPtion_MultiGrasonsforTb`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoDelTempTb') AS `GV_OPtion_AutoDelTempTb`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='HideEmpytSection') AS `GV_OPtion_HideEmpytSection`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventClosrCashIFTbOPend') AS `GV_OPtion_PreventClosrCashIFTbOPend`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EnableMultAccCur') AS `GV_OPtion_EnableMultAccCur`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SeperateAccsbyCur') AS `GV_OPtion_SeperateAccsbyCur`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='GroupMatInKS') AS `GV_OPtion_GroupMatInKS`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DisableEditlist') AS `GV_OPtion_DisableEditlist`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowRawItemsInKt') AS `GV_OPtion_ShowRawItemsInKt`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='TraferDeliveronDel') AS `GV_OPtion_TraferDeliveronDel`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowGarsonInFastFood') AS `GV_OPtion_ShowGarsonInFastFood`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ForecGarsonInFastFood') AS `GV_OPtion_ForecGarsonInFastFood`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='TouchShowMName') AS `GV_OPtion_TouchShowMName`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DataCollectorType') AS `GV_OPtion_DataCollectorType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DataCollectorPort') AS `GV_OPtion_DataCollectorPort`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DataCollectorBaudRate') AS `GV_OPtion_DataCollectorBaudRate`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoPrintRep') AS `GV_OPtion_AutoPrintRep`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Askbe4print') AS `GV_OPtion_Askbe4print`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='GfPrIndex') AS `GV_OPtion_GfPrIndex`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EsntialCurName') AS `GV_OPtion_EsntialCurName`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CompName') AS `GV_OPtion_CompName`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ClientDisok') AS `GV_OPtion_ClientDisok`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CalcDisType') AS `GV_OPtion_CalcDisType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='NumOfCollectionDays') AS `GV_OPtion_NumOfCollectionDays`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowMadeanDaenInCashBill') AS `GV_OPtion_ShowMadeanDaenInCashBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ReEncodeMAterial') AS `GV_OPtion_ReEncodeMAterial`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoEnCodeItems') AS `GV_OPtion_AutoEnCodeItems`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ReEncodeAccCode') AS `GV_OPtion_ReEncodeAccCode`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CompressExportBills') AS `GV_OPtion_CompressExportBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='exportAuditBills') AS `GV_OPtion_exportAuditBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='exportAuditBonds') AS `GV_OPtion_exportAuditBonds`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='exportAuditOrders') AS `GV_OPtion_exportAuditOrders`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ExportAuditOffers') AS `GV_OPtion_ExportAuditOffers`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ViewFrezMatTree') AS `GV_OPtion_ViewFrezMatTree`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EnableImportFilter') AS `GV_OPtion_EnableImportFilter`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowPrInRetrans') AS `GV_OPtion_ShowPrInRetrans`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ReleaseBransh') AS `GV_OPtion_ReleaseBransh`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ReleaseUnitsRate') AS `GV_OPtion_ReleaseUnitsRate`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UpdateAllUnitsPrice') AS `GV_OPtion_UpdateAllUnitsPrice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ManualExportEdits') AS `GV_OPtion_ManualExportEdits`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='IMportFilterBill') AS `GV_OPtion_IMportFilterBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='IMportFilterBond') AS `GV_OPtion_IMportFilterBond`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='IMportFilterOrder') AS `GV_OPtion_IMportFilterOrder`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='IMportFilterPn') AS `GV_OPtion_IMportFilterPn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='IMportFilterPOffer') AS `GV_OPtion_IMportFilterPOffer`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Export_LockDataAfterTrans') AS `GV_OPtion_Export_LockDataAfterTrans`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintBillDet') AS `GV_OPtion_PrintBillDet`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintBillSN') AS `GV_OPtion_PrintBillSN`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintAccBal') AS `GV_OPtion_PrintAccBal`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintResMatUnit') AS `GV_OPtion_PrintResMatUnit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintKetUt') AS `GV_OPtion_PrintKetUt`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SeperatePrintByClass') AS `GV_OPtion_SeperatePrintByClass`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintUserInKitchen') AS `GV_OPtion_PrintUserInKitchen`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Alterbillprice') AS `GV_option_Alterbillprice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ProfitPercentage') AS `GV_option_ProfitPercentage`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LastYearFile') AS `GV_option_LastYearFile`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AgisntPointAcc') AS `GV_option_AgisntPointAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PriceOfferPrType') AS `GV_OPtion_PriceOfferPrType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoBuildOrderBill') AS `GV_option_AutoBuildOrderBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='showingAccName') AS `GV_option_showingAccName`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='roundafet_comma') AS `GV_OPT_roundafet_comma`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='holdingposcount') AS `GV_option_holdingposcount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='pointperofbill') AS `GV_option_pointperofbill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PontPerOfGift') AS `GV_option_PontPerOfGift`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Pointlimit') AS `GV_option_Pointlimit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Pointexpiration') AS `GV_option_Pointexpiration`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ClientPointVoucherAcc') AS `GV_option_ClientPointVoucherAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ClientPointpntype') AS `GV_option_ClientPointpntype`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ClientPointpaytype') AS `GV_option_ClientPointpaytype`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='GroupPointasPerOfBill') AS `GV_option_GroupPointasPerOfBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SpendPointasPerOfBill') AS `GV_option_SpendPointasPerOfBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='GiftPerfromBill') AS `GV_option_GiftPerfromBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='GiftsGroups') AS `GV_option_GiftsGroups`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Acc_ConfirmColor') AS `GV_option_Acc_ConfirmColor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='GroupSameBnAcc') AS `GV_option_GroupSameBnAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='lockClientOtherCur') AS `GV_option_lockClientOtherCur`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Alert4GroupSameBnAcc') AS `GV_option_Alert4GroupSameBnAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Ask_Ins') AS `GV_option_Ask_Ins`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='TaxAccId') AS `GV_option_TaxAccId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintDisAccAsPer') AS `GV_option_PrintDisAccAsPer`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='BillAudit') AS `GV_option_BillAudit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='releaserBnIds') AS `gv_option_releaserBnIds`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='returnValiedDayes') AS `gv_option_returnValiedDayes`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PosCheckReturn') AS `gv_option_PosCheckReturn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PosShowMatCode') AS `Gv_option_PosShowMatCode`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintChangeBillsInDbl') AS `Gv_option_PrintChangeBillsInDbl`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintRetrunPos') AS `gv_option_PrintRetrunPos`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoPostPosBills') AS `gv_option_AutoPostPosBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CentralCash') AS `gv_option_CentralCash`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CentralCashRound') AS `gv_option_CentralCashRound`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ReturnFromSamePos') AS `gv_option_ReturnFromSamePos`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='NewVhrForPartCollect') AS `gv_option_NewVhrForPartCollect`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ReturnVoucherLimit') AS `gv_option_ReturnVoucherLimit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CentralCashRoundType') AS `gv_option_CentralCashRoundType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='setunitbyqty') AS `gv_option_setunitbyqty`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowPosSavePrice') AS `gv_option_ShowPosSavePrice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PosSavePriceINdex') AS `gv_option_PosSavePriceINdex`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='GroupSn') AS `GV_OPtion_GroupSn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='TimeFormat') AS `GV_Option_TimeFormat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ResHeader') AS `GV_Option_ResHeader`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintFontSize') AS `GV_OPtion_PrintFontSize`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowLaterOrderb4') AS `GV_OPtion_ShowLaterOrderb4`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='KetCopyCount') AS `GV_OPtion_KetCopyCount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='KetPreRightMargin') AS `GV_OPtion_KetPreRightMargin`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='KetPreLeftMargin') AS `GV_OPtion_KetPreLeftMargin`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintResBillId') AS `GV_OPtion_PrintResBillId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintKetPrice') AS `GV_OPtion_PrintKetPrice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='closetbonPrint') AS `GV_OPtion_closetbonPrint`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintTbBillAtClose') AS `GV_OPtion_PrintTbBillAtClose`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Pos_PrintBillNumber') AS `Gv_OPtion_Pos_PrintBillNumber`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowCurEqualInsOfRate') AS `Gv_OPtion_ShowCurEqualInsOfRate`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='IsClosedFile') AS `Gv_OPtion_IsClosedFile`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='HoursShift') AS `GV_OPtion_HoursShift`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CashAccId') AS `GV_OPtion_CashAccId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintStrname') AS `GV_OPtion_PrintStrname`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodReturnBillType') AS `GV_OPtion_FastFoodReturnBillType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodBillType') AS `GV_OPtion_FastFoodBillType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ResReturnVaildDaies') AS `GV_OPtion_ResReturnVaildDaies`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='chargeAccount') AS `GV_OPtion_chargeAccount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AskForAmt') AS `GV_Option_AskForAmt`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='backpath2') AS `GV_Option_backpath2`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='backpath') AS `GV_Option_backpath`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintCustBVal') AS `GV_Option_PrintCustBVal`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintLastCustBVal') AS `GV_Option_PrintLastCustBVal`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MakeBackUpOnExit') AS `GV_Option_MakeBackUpOnExit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='BackUpConfirm') AS `GV_Option_BackUpConfirm`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintOverDiscountDet') AS `GV_Option_PrintOverDiscountDet`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintCustomerBillAdd') AS `GV_Option_PrintCustomerBillAdd`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CheckPrintSgin') AS `GV_Option_CheckPrintSgin`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CheckPrintSingelPrice') AS `GV_Option_CheckPrintSingelPrice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintCashGift') AS `GV_Option_PrintCashGift`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrintEditorType') AS `GV_Option_PrintEditorType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PosShowSearchMatBalance') AS `GV_Option_PosShowSearchMatBalance`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PosShowSearchMatPrice') AS `GV_Option_PosShowSearchMatPrice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PosEnableMultiItemBarcode') AS `GV_Option_PosEnableMultiItemBarcode`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='POsSaveTotemp') AS `GV_Option_POsSaveTotemp`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='POsAlertNotFindMat') AS `GV_Option_POsAlertNotFindMat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PayRetunByVouchers') AS `GV_Option_PayRetunByVouchers`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PayposBillInAllCur') AS `GV_Option_PayposBillInAllCur`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='posShowExpList') AS `GV_Option_posShowExpList`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='posModifySpriceforTotal') AS `GV_Option_posModifySpriceforTotal`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='poscheckExpireDate') AS `GV_Option_poscheckExpireDate`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='posEnableAlarms') AS `GV_Option_posEnableAlarms`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PosDiscCheapPrio') AS `GV_Option_PosDiscCheapPrio`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CloseCashByUser') AS `GV_Option_CloseCashByUser`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowCashRemainValWindow') AS `GV_Option_ShowCashRemainValWindow`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PosAskB4Print') AS `GV_Option_PosAskB4Print`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MakeBond4mat') AS `GV_option_MakeBond4mat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='BillPreifBond') AS `GV_OPtion_BillPreifBond`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DispMatCode') AS `GV_OPtion_DispMatCode`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AlterFroRepINMat') AS `Gv_option_AlterFroRepINMat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AlterFroRepOutMat') AS `Gv_option_AlterFroRepOutMat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseServiceStoreForItems') AS `Gv_option_UseServiceStoreForItems`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FixCostDurSameDay') AS `Gv_option_FixCostDurSameDay`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventBillWhenthereMatu') AS `Gv_option_PreventBillWhenthereMatu`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowAlterItemInItemSearch') AS `Gv_option_ShowAlterItemInItemSearch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DiscPeriority') AS `Gv_option_DiscPeriority`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Fastfood_ClientSearch') AS `GV_OPtion_Fastfood_ClientSearch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ISThereStatisticsUnit') AS `GV_OPtion_ISThereStatisticsUnit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ISThereMeasurementUnit') AS `GV_OPtion_ISThereMeasurementUnit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EnabelMultiItemSpecification') AS `GV_OPtion_EnabelMultiItemSpecification`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EnableVat') AS `GV_OPtion_EnableVat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseRoundAsDiscountInTTC') AS `GV_OPtion_UseRoundAsDiscountInTTC`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoAddUnSpecifiedMatSpec') AS `GV_OPtion_AutoAddUnSpecifiedMatSpec`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowItemRelatedSpec') AS `GV_OPtion_ShowItemRelatedSpec`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowItemSpecInItemSearch') AS `Gv_option_ShowItemSpecInItemSearch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AllowRepeatClientName') AS `Gv_option_AllowRepeatClientName`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowAllStorsBalInItemsSearch') AS `Gv_option_ShowAllStorsBalInItemsSearch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CalcBillDiscountFrmBillTotal') AS `GV_OPtion_CalcBillDiscountFrmBillTotal`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowSaveConfirmMsg') AS `GV_OPtion_ShowSaveConfirmMsg`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SAveMPicInDB') AS `GV_OPtion_SAveMPicInDB`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MPIcPath') AS `GV_OPtion_MPIcPath`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseSnBuyPrice') AS `GV_OPtion_UseSnBuyPrice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SnPriceMargin') AS `GV_OPtion_SnPriceMargin`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventDelSellByExeccedLimit') AS `GV_OPtion_PreventDelSellByExeccedLimit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SetSnPriceFromBuyBills') AS `GV_OPtion_SetSnPriceFromBuyBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoGenerateMatSn') AS `GV_OPtion_AutoGenerateMatSn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AttachmentsFolder') AS `GV_OPtion_AttachmentsFolder`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ManufactureInBondBillType') AS `GV_OPtion_ManufactureInBondBillType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ManufactureOutBondBillType') AS `GV_OPtion_ManufactureOutBondBillType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ManufactureInBillType') AS `GV_OPtion_ManufactureInBillType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ManufactureOutBillType') AS `GV_OPtion_ManufactureOutBillType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ManufactureOrderBType') AS `GV_OPtion_ManufactureOrderBType`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ManufactureAlertNeg') AS `GV_OPtion_ManufactureAlertNeg`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ManufactureNegPrev') AS `GV_OPtion_ManufactureNegPrev`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ActiveManufactureBarcode') AS `GV_OPtion_ActiveManufactureBarcode`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='releaseIndmakingId') AS `GV_OPtion_releaseIndmakingId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='IndAutoCalcDivPer') AS `GV_OPtion_IndAutoCalcDivPer`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UserTempQuan') AS `GV_OPtion_UserTempQuan`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AlertNegSell') AS `GV_OPtion_AlertNegSell`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventLossSell') AS `GV_OPtion_PreventLossSell`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AlertBillExpMat') AS `GV_OPtion_AlertBillExpMat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrevBillExpMats') AS `GV_OPtion_PrevBillExpMats`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ExpireDAyesCount') AS `GV_OPtion_ExpireDAyesCount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='buyAlertBillExpMat') AS `GV_OPtion_buyAlertBillExpMat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='buyPrevBillExpMats') AS `GV_OPtion_buyPrevBillExpMats`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='buyExpireDAyesCount') AS `GV_OPtion_buyExpireDAyesCount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventNegSell') AS `GV_OPtion_PreventNegSell`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventNegSnSell') AS `GV_OPtion_PreventNegSnSell`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseSnForMatSearch') AS `GV_OPtion_UseSnForMatSearch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AllowRepMat') AS `GV_OPtion_AllowRepMat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AllowRepClass') AS `GV_OPtion_AllowRepClass`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AuditClientMax') AS `GV_OPtion_AuditClientMax`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AuditonlyCreditBills') AS `GV_OPtion_AuditonlyCreditBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AuditonlyFinanBills') AS `GV_OPtion_AuditonlyFinanBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockMainStor') AS `GV_OPtion_LockMainStor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockMainCC') AS `GV_OPtion_LockMainCC`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockMainClass') AS `GV_OPtion_LockMainClass`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PrevBarcodeRep') AS `GV_OPtion_PrevBarcodeRep`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SeperateMatCostForStor') AS `GV_OPtion_SeperateMatCostForStor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MatSecAsVariableut') AS `GV_OPtion_MatSecAsVariableut`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoAddMatSections') AS `GV_OPtion_AutoAddMatSections`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseBillId') AS `GV_OPtion_UseBillId`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UniqSn') AS `GV_OPtion_UniqSn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MatBalInOrders') AS `GV_OPtion_MatBalInOrders`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AutoLinkePayments') AS `GV_OPtion_AutoLinkePayments`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EffectGiftFroMAtClass') AS `GV_OPtion_EffectGiftFroMAtClass`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='autorecalccost') AS `GV_OPtion_autorecalccost`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='askForcostrecalc') AS `GV_OPtion_askForcostrecalc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EnableBillDbDiscount') AS `GV_OPtion_EnableBillDbDiscount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EnableInsurance') AS `GV_OPtion_EnableInsurance`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SelectInsurancePerFromBill') AS `GV_OPtion_SelectInsurancePerFromBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='preventcommaforqty') AS `GV_OPtion_preventcommaforqty`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowClientINBuyBills') AS `GV_OPtion_ShowClientINBuyBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowSupINSellBills') AS `GV_OPtion_ShowSupINSellBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='QuickClientAddFromBill') AS `GV_OPtion_QuickClientAddFromBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ReleaseBillIds') AS `GV_OPtion_ReleaseBillIds`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='enforcecardnumforpt') AS `GV_OPtion_enforcecardnumforpt`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CalcDelPercentFrmNetPrice') AS `GV_OPtion_CalcDelPercentFrmNetPrice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseDelDurPnBuild') AS `GV_OPtion_UseDelDurPnBuild`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='TargetFrmVoucheredBills') AS `GV_OPtion_TargetFrmVoucheredBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ConsiderBRinAG') AS `GV_OPtion_ConsiderBRinAG`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventSavelaterbn') AS `GV_OPtion_PreventSavelaterbn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventSavebackrbn') AS `GV_OPtion_PreventSavebackrbn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventSavelaterbill') AS `GV_OPtion_PreventSavelaterbill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventSavebackrbill') AS `GV_OPtion_PreventSavebackrbill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='matchCostwithconinv') AS `GV_OPtion_matchCostwithconinv`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='asksavenewrate') AS `GV_OPtion_asksavenewrate`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='BillSeriPerBranch') AS `GV_OPtion_BillSeriPerBranch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='BondSeriPerBranch') AS `GV_OPtion_BondSeriPerBranch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ExItemBtwBrSeries') AS `GV_OPtion_ExItemBtwBrSeries`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='BuildGrpBnForMpn') AS `GV_OPtion_BuildGrpBnForMpn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='BuildGrpBnForPnOP') AS `GV_OPtion_BuildGrpBnForPnOP`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='releaserPnIds') AS `GV_OPtion_releaserPnIds`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SameAcc4Clients') AS `GV_OPtion_SameAcc4Clients`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='BldCbVForCBills') AS `GV_OPtion_BldCbVForCBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockMainBranch') AS `GV_OPtion_LockMainBranch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SepeateCostBySn') AS `GV_OPtion_SepeateCostBySn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='sepeatecostByspecifications') AS `GV_OPtion_sepeatecostByspecifications`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SepeateCostByCC') AS `GV_OPtion_SepeateCostByCC`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SepeateCostByBr') AS `GV_OPtion_SepeateCostByBr`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SepeateCostByCur') AS `GV_OPtion_SepeateCostByCur`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MatBalInBills') AS `GV_OPtion_MatBalInBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastTreeClasses') AS `GV_OPtion_FastTreeClasses`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='groupmatb4save') AS `GV_OPtion_groupmatb4save`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowFastFoodtMatPic') AS `GV_OPtion_ShowFastFoodtMatPic`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DelExpireRef') AS `GV_OPtion_DelExpireRef`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='grouprefbyDimen') AS `GV_OPtion_grouprefbyDimen`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='grouprefbyaccnote') AS `GV_OPtion_grouprefbyaccnote`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='grouprefprice') AS `GV_OPtion_grouprefprice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='grouprefcolor') AS `GV_OPtion_grouprefcolor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='grouprefsize') AS `GV_OPtion_grouprefsize`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='grouprefsource') AS `GV_OPtion_grouprefsource`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='grouprefpercent') AS `GV_OPtion_grouprefpercent`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='grouprefstor') AS `GV_OPtion_grouprefstor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='returnbuyeffectcost') AS `GV_OPtion_returnbuyeffectcost`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseDateToCloseCash') AS `GV_OPtion_UseDateToCloseCash`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseDelPer') AS `GV_OPtion_UseDelPer`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='WorkLocalyWhenConnectionLost') AS `Gv_option_WorkLocalyWhenConnectionLost`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CheckCloseBox') AS `GV_OPtion_CheckCloseBox`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='HaveCashLoan') AS `GV_OPtion_HaveCashLoan`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SendCloseBoxSms') AS `GV_OPtion_SendCloseBoxSms`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SendPosCloseBoxSms') AS `GV_OPtion_SendPosCloseBoxSms`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ExportCloseBox') AS `GV_OPtion_ExportCloseBox`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PostCloseBox') AS `GV_OPtion_PostCloseBox`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodTax') AS `GV_OPtion_FastFoodTax`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CheckCashClose') AS `GV_OPtion_CheckCashClose`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CompressCloseCashBills') AS `GV_OPtion_CompressCloseCashBills`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AdminMob') AS `GV_OPtion_AdminMob`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CloseCashByActualVal') AS `GV_OPtion_CloseCashByActualVal`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CashDiffAcc') AS `GV_OPtion_CashDiffAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SayCount') AS `GV_OPtion_SayCount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='VatTaxPer') AS `Gv_option_VatTaxPer`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ResVatPer') AS `Gv_option_ResVatPer`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseVatForTax') AS `Gv_option_UseVatForTax`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='VatOnCollect') AS `GV_OPtion_VatOnCollect`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='gettaxb4discount') AS `Gv_option_gettaxb4discount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='printcustprice') AS `Gv_option_printcustprice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CheckBillMatReturn') AS `Gv_option_CheckBillMatReturn`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='loadreturnsinnetprice') AS `Gv_option_loadreturnsinnetprice`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='showtbunit') AS `Gv_option_showtbunit`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Orsctbytb') AS `Gv_option_Orsctbytb`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='opentbaccid') AS `Gv_option_opentbaccid`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='groupbillmat') AS `Gv_option_groupbillmat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='groupOrdermat') AS `GV_option_groupOrdermat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodCopiesCount') AS `GV_option_FastFoodCopiesCount`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodFontSize') AS `GV_option_FastFoodFontSize`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodShowPayments') AS `GV_option_FastFoodShowPayments`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ForceSetDriverInDelv') AS `GV_option_ForceSetDriverInDelv`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodMatCellWidth') AS `GV_OPtion_FastFoodMatCellWidth`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodClassesHeight') AS `GV_OPtion_FastFoodClassesHeight`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodMatCellHeight') AS `GV_OPtion_FastFoodMatCellHeight`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodClassCellWidth') AS `GV_OPtion_FastFoodClassCellWidth`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodClassCellHeight') AS `GV_OPtion_FastFoodClassCellHeight`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FastFoodModCellHeight') AS `GV_OPtion_FastFoodModCellHeight`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DEF_HASManf') AS `GV_OPtion_DEF_HASManf`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ResFooter') AS `GV_OPtion_ResFooter`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShowOnlyDoneLaterOrder') AS `GV_OPtion_ShowOnlyDoneLaterOrder`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ResOverAcc') AS `GV_OPtion_ResOverAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='NormalBill') AS `GV_OPtion_NormalBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AdvBill') AS `GV_OPtion_AdvBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FromAdv_Time') AS `GV_OPtion_FromAdv_Time`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ToAdv_Time') AS `GV_OPtion_ToAdv_Time`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AdvPerLevel') AS `GV_OPtion_AdvPerLevel`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_CorPrt') AS `GV_OPtion_Res_CorPrt`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_HaveCorPrt') AS `GV_OPtion_Res_HaveCorPrt`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_AskFastFoodKind') AS `GV_OPtion_Res_AskFastFoodKind`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_AutoConsumption') AS `GV_OPtion_Res_AutoConsumption`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_GenManuInvoices') AS `GV_OPtion_Res_GenManuInvoices`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_EnableSelectQuest') AS `GV_OPtion_Res_EnableSelectQuest`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_checkMatModifiers') AS `GV_OPtion_Res_checkMatModifiers`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_ShowMOdifierInTouch') AS `GV_OPtion_Res_ShowMOdifierInTouch`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_ShowmodAfterQst') AS `GV_OPtion_Res_ShowmodAfterQst`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_SetBillAtTbOPen') AS `GV_OPtion_Res_SetBillAtTbOPen`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_CancelResMin') AS `GV_OPtion_Res_CancelResMin`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_orderime') AS `GV_OPtion_Res_orderime`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_DeliveryItem') AS `GV_OPtion_Res_DeliveryItem`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_DeliveryFeesAcc') AS `GV_OPtion_Res_DeliveryFeesAcc`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_CellWidth') AS `GV_OPtion_Res_CellWidth`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_CellHeight') AS `GV_OPtion_Res_CellHeight`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_EmptyColor') AS `GV_OPtion_Res_EmptyColor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_BusyColor') AS `GV_OPtion_Res_BusyColor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_PrintedColor') AS `GV_OPtion_Res_PrintedColor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_MustDelvColor') AS `GV_OPtion_Res_MustDelvColor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_ReveColor') AS `GV_OPtion_Res_ReveColor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_DisAbledColor') AS `GV_OPtion_Res_DisAbledColor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Res_RenewColor') AS `GV_OPtion_Res_RenewColor`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FF_ActiveLaterOrder') AS `GV_OPtion_FF_ActiveLaterOrder`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='FF_ActiveDelivary') AS `GV_OPtion_FF_ActiveDelivary`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MTb_Pwd') AS `GV_option_MTb_Pwd`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MTb_ISLaterBill') AS `GV_option_MTb_ISLaterBill`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MTb_Client') AS `GV_option_MTb_Client`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MTb_PrevientAutoMat') AS `GV_option_MTb_PrevientAutoMat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MTb_ForecTbNote') AS `GV_option_MTb_ForecTbNote`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MTb_PriventTransItemToMAngeTb') AS `GV_option_MTb_PriventTransItemToMAngeTb`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MTb_MtbForecNote4transitems') AS `GV_option_MTb_MtbForecNote4transitems`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SMSTxt') AS `GV_OPtion_SMSTxt`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PaymentSMS') AS `GV_OPtion_PaymentSMS`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SMSsender') AS `GV_OPtion_SMSsender`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SendPaymentAsSms') AS `GV_OPtion_SendPaymentAsSms`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DriverGPSUser') AS `GV_OPtion_DriverGPSUser`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DriverGPSPWD') AS `GV_OPtion_DriverGPSPWD`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DriverGPSGuid') AS `GV_OPtion_DriverGPSGuid`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='EnableOrderApproval') AS `GV_OPtion_EnableOrderApproval`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='DriversHaveCoordinator') AS `GV_OPtion_DriversHaveCoordinator`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='AddressFormat') AS `GV_OPtion_AddressFormat`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='PreventPrintAutoAddItem') AS `GV_OPtion_PreventPrintAutoAddItem`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseOutLook') AS `GV_OPtion_UseOutLook`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SendPaymentasemail') AS `GV_OPtion_SendPaymentasemail`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='sendhtmlasembedtext') AS `GV_OPtion_sendhtmlasembedtext`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='sendCashCloseAsEmail') AS `GV_OPtion_sendCashCloseAsEmail`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CashCloseMAils') AS `GV_OPtion_CashCloseMAils`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SmtpServer') AS `GV_OPtion_SmtpServer`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='ShareLocationMSG') AS `GV_OPtion_ShareLocationMSG`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UsePort') AS `GV_OPtion_UsePort`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='SenderMail') AS `GV_OPtion_SenderMail`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='Sendername') AS `GV_OPtion_Sendername`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='MailPass') AS `GV_OPtion_MailPass`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='UseSSL') AS `GV_OPtion_UseSSL`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockBranchDefCard') AS `GV_OPtion_LockBranchDefCard`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockBondDefCard') AS `GV_OPtion_LockBondDefCard`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockCustomBondDefCard') AS `GV_OPtion_LockCustomBondDefCard`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockBillDefCard') AS `GV_OPtion_LockBillDefCard`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockPosDefCard') AS `GV_OPtion_LockPosDefCard`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockPaymentsDefCard') AS `GV_OPtion_LockPaymentsDefCard`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockOptionsDefCard') AS `GV_OPtion_LockOptionsDefCard`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockPnDefCard') AS `GV_OPtion_LockPnDefCard`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='LockTransAction') AS `GV_OPtion_LockTransAction`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='TaxModuleEnabled') AS `GV_OPtion_TaxModuleEnabled`,
    (SELECT OP_Value FROM a_options WHERE OP_Var='CurrencyCode') AS `GV_CurrencyCode`;
END $$

-- The level of an account under a final account: 1 for the top-most account of that final
-- account, one more per step down; 0 when the account does not belong to it. The walk stops
-- after 1000 steps so that a broken father chain cannot loop.
DROP FUNCTION IF EXISTS Acc_GetSunLevelForSpecificFinalAcc $$
CREATE FUNCTION Acc_GetSunLevelForSpecificFinalAcc(accid INT, finalacc INT) RETURNS INT READS SQL DATA
BEGIN
  DECLARE lvl INT DEFAULT 0;
  DECLARE cur INT DEFAULT accid;
  DECLARE fin INT;
  DECLARE fat INT;
  WHILE cur <> 0 AND lvl < 1000 DO
    SET fin = NULL, fat = 0;
    SELECT Acc_FinalAcc, Acc_FatherAcc INTO fin, fat FROM acc_account WHERE Acc_Id = cur LIMIT 1;
    IF fin IS NULL OR fin <> finalacc OR finalacc = 0 THEN
      SET cur = 0;
    ELSE
      SET lvl = lvl + 1, cur = fat;
    END IF;
  END WHILE;
  RETURN lvl;
END $$

-- Rebuilds acc_domain, the dotted path of account ids from the top ("1.3.12"), level by level
-- from the accounts without a father. The argument (an account to start from) is accepted for
-- the callers' sake; the whole tree is rebuilt, which also repairs paths above that account.
-- A father chain that loops is left with an empty path after the depth limit. Before the
-- upgrade adds the path column there is nothing to rebuild.
DROP PROCEDURE IF EXISTS acc_ReBuildAccDomain $$
CREATE PROCEDURE acc_ReBuildAccDomain(IN accid INT)
main: BEGIN
  DECLARE depth INT DEFAULT 0;
  IF NOT EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = DATABASE()
                  AND table_name = 'acc_account' AND column_name = 'acc_domain') THEN
    LEAVE main;
  END IF;
  UPDATE acc_account SET acc_domain = '';
  UPDATE acc_account SET acc_domain = CAST(Acc_Id AS CHAR)
   WHERE Acc_FatherAcc = 0 OR Acc_FatherAcc NOT IN (SELECT a.Acc_Id FROM (SELECT Acc_Id FROM acc_account) AS a);
  REPEAT
    UPDATE acc_account AS c INNER JOIN acc_account AS f ON c.Acc_FatherAcc = f.Acc_Id
       SET c.acc_domain = CONCAT(f.acc_domain, '.', c.Acc_Id)
     WHERE c.acc_domain = '' AND f.acc_domain <> '' AND c.Acc_Id <> f.Acc_Id;
    SET depth = depth + 1;
  UNTIL ROW_COUNT() = 0 OR depth > 100 END REPEAT;
END main $$

-- Our routines keep no constants in session variables; the procedure stays for its callers.
DROP PROCEDURE IF EXISTS acc_init_cnsts $$
CREATE PROCEDURE acc_init_cnsts()
BEGIN
END $$

-- Checks the account tree: the children count of every account; with repair set, accounts whose
-- father no longer exists move to the top and the paths are rebuilt.
DROP PROCEDURE IF EXISTS acc_checkacctree $$
CREATE PROCEDURE acc_checkacctree(IN repair INT)
BEGIN
  IF repair <> 0 THEN
    UPDATE acc_account SET Acc_FatherAcc = 0
     WHERE Acc_FatherAcc <> 0 AND Acc_FatherAcc NOT IN (SELECT a.Acc_Id FROM (SELECT Acc_Id FROM acc_account) AS a);
    CALL acc_ReBuildAccDomain(0);
  END IF;
  CALL acc_CorrectSonsCount('acc_account', 'Acc_Id', 'Acc_FatherAcc', 'Acc_Sons');
END $$

-- Closes every period of the rate history on the day before the next period of its currency
-- starts; the newest period of each currency stays open (no end date).
DROP PROCEDURE IF EXISTS Acc_ReBuildCurrBulletin $$
CREATE PROCEDURE Acc_ReBuildCurrBulletin()
BEGIN
  DROP TEMPORARY TABLE IF EXISTS acc_cb_next;
  CREATE TEMPORARY TABLE acc_cb_next ENGINE = MEMORY AS
    SELECT cb_id, LEAD(cb_Sdate) OVER (PARTITION BY cb_curId ORDER BY cb_Sdate, cb_id) AS next_start
      FROM currency_bulletin;
  UPDATE currency_bulletin AS b INNER JOIN acc_cb_next AS n ON n.cb_id = b.cb_id
     SET b.cb_Edate = IF(n.next_start IS NULL, NULL, ADDDATE(n.next_start, -1));
  DROP TEMPORARY TABLE acc_cb_next;
END $$

-- Raises (inc = 1) or lowers (inc = 0, not below 0) by one the children count countcol of the
-- row of tree table tbname whose idcol is id. parentcol is accepted for the callers' sake.
DROP PROCEDURE IF EXISTS acc_ChangeSonsCount $$
CREATE PROCEDURE acc_ChangeSonsCount(IN id INT, IN tbname VARCHAR(200), IN idcol VARCHAR(64),
                                     IN parentcol VARCHAR(64), IN countcol VARCHAR(64), IN inc INT)
BEGIN
  DECLARE t VARCHAR(210) DEFAULT acc_CheckTableName(tbname);
  DECLARE i VARCHAR(210) DEFAULT acc_CheckTableName(idcol);
  DECLARE c VARCHAR(210) DEFAULT acc_CheckTableName(countcol);
  SET @acc_csc_sql = CONCAT('UPDATE ', t, ' SET ', c, ' = GREATEST(', c, IF(inc = 1, ' + 1', ' - 1'),
                            ', 0) WHERE ', i, ' = ', CAST(id AS SIGNED));
  PREPARE acc_csc_stmt FROM @acc_csc_sql;
  EXECUTE acc_csc_stmt;
  DEALLOCATE PREPARE acc_csc_stmt;
END $$

-- 1 when the point (lat, lng) lies inside the polygon whose vertices are the comma lists
-- latlist and longlist (same length), by the even-odd rule; 0 otherwise, also for empty or
-- unequal lists. A point on a left or bottom edge counts as outside, on a right or top edge as
-- inside.
DROP FUNCTION IF EXISTS Acc_IsPositionInPolygon $$
CREATE FUNCTION Acc_IsPositionInPolygon(lat VARCHAR(50), lng VARCHAR(50), latlist TEXT, longlist TEXT)
  RETURNS INT DETERMINISTIC
BEGIN
  DECLARE n INT;
  DECLARE i INT DEFAULT 0;
  DECLARE j INT;
  DECLARE x DOUBLE DEFAULT CAST(lat AS DOUBLE);
  DECLARE y DOUBLE DEFAULT CAST(lng AS DOUBLE);
  DECLARE xi DOUBLE;
  DECLARE yi DOUBLE;
  DECLARE xj DOUBLE;
  DECLARE yj DOUBLE;
  DECLARE inside INT DEFAULT 0;
  IF IFNULL(lat, '') = '' OR IFNULL(lng, '') = '' OR IFNULL(latlist, '') = '' OR IFNULL(longlist, '') = '' THEN
    RETURN 0;
  END IF;
  SET n = CHAR_LENGTH(latlist) - CHAR_LENGTH(REPLACE(latlist, ',', '')) + 1;
  IF n <> CHAR_LENGTH(longlist) - CHAR_LENGTH(REPLACE(longlist, ',', '')) + 1 THEN
    RETURN 0;
  END IF;
  SET j = n - 1;
  WHILE i < n DO
    SET xi = CAST(Acc_GetStrbyIndex(latlist, ',', i) AS DOUBLE), yi = CAST(Acc_GetStrbyIndex(longlist, ',', i) AS DOUBLE);
    SET xj = CAST(Acc_GetStrbyIndex(latlist, ',', j) AS DOUBLE), yj = CAST(Acc_GetStrbyIndex(longlist, ',', j) AS DOUBLE);
    IF ((yi < y AND yj >= y) OR (yj < y AND yi >= y)) AND (xi <= x OR xj <= x) THEN
      IF xi + (y - yi) / (yj - yi) * (xj - xi) < x THEN
        SET inside = 1 - inside;
      END IF;
    END IF;
    SET j = i;
    SET i = i + 1;
  END WHILE;
  RETURN inside;
END $$

-- Inserts (isinsert 1) or updates one currency. res: the currency's id, or the first rule the
-- row breaks: -1 no code, -2 no name, -3 rate not above 0, -4 no such currency, -5 the basic
-- mark would move (a second basic currency, or the basic one unmarked), -6 basic rate other than 1, -7 inactive basic currency, -8 code taken,
-- -9 name taken, -10 lowest rate limit above the highest, -11 uuid taken, -12 / -13 rate
-- below / above its limits (0 = no limit).
DROP PROCEDURE IF EXISTS acc_insup_currency $$
CREATE PROCEDURE acc_insup_currency(IN isinsert INT, IN p_id INT, IN p_code VARCHAR(255), IN p_name VARCHAR(255),
    IN p_equal DOUBLE, IN p_isbasic VARCHAR(10), IN p_tafkit VARCHAR(255), IN p_fracinplural VARCHAR(255),
    IN p_fracinsingle VARCHAR(255), IN p_currinplural VARCHAR(255), IN p_currinsingle VARCHAR(255),
    IN p_efracinsingle VARCHAR(255), IN p_ecurrinsingle VARCHAR(255), IN p_parts VARCHAR(255),
    IN p_origin VARCHAR(255), IN p_eorigin VARCHAR(255), IN p_defroundval DOUBLE, IN p_uuid VARCHAR(255),
    IN p_fracsinunit INT, IN p_perlevel INT, IN p_minlimit DECIMAL(25,10), IN p_maxlimit DECIMAL(25,10),
    IN p_isactive VARCHAR(10), OUT res INT)
main: BEGIN
  DECLARE own INT DEFAULT IF(isinsert = 1, 0, p_id);
  DECLARE basic INT DEFAULT 0;
  SET basic = p_isbasic = 'Y'
      OR (isinsert <> 1 AND EXISTS (SELECT 1 FROM currency WHERE Cur_id = p_id AND IsBasic = 'Y'));
  SET p_minlimit = IFNULL(p_minlimit, 0), p_maxlimit = IFNULL(p_maxlimit, 0);
  SET res = CASE
    WHEN TRIM(IFNULL(p_code, '')) = '' THEN -1
    WHEN TRIM(IFNULL(p_name, '')) = '' THEN -2
    WHEN IFNULL(p_equal, 0) <= 0 THEN -3
    WHEN isinsert <> 1 AND NOT EXISTS (SELECT 1 FROM currency WHERE Cur_id = p_id) THEN -4
    WHEN (p_isbasic = 'Y') <> basic
      OR (basic AND EXISTS (SELECT 1 FROM currency WHERE IsBasic = 'Y' AND Cur_id <> own)) THEN -5
    WHEN basic AND p_equal <> 1 THEN -6
    WHEN basic AND p_isactive = 'N' THEN -7
    WHEN EXISTS (SELECT 1 FROM currency WHERE Cur_Code = TRIM(p_code) AND Cur_id <> own) THEN -8
    WHEN EXISTS (SELECT 1 FROM currency WHERE Cur_Name = TRIM(p_name) AND Cur_id <> own) THEN -9
    WHEN p_minlimit <> 0 AND p_maxlimit <> 0 AND p_minlimit > p_maxlimit THEN -10
    WHEN IFNULL(p_uuid, '') <> '' AND EXISTS (SELECT 1 FROM currency WHERE cur_uuid = p_uuid AND Cur_id <> own) THEN -11
    WHEN p_minlimit <> 0 AND p_equal < p_minlimit THEN -12
    WHEN p_maxlimit <> 0 AND p_equal > p_maxlimit THEN -13
    ELSE 0 END;
  IF res <> 0 THEN
    LEAVE main;
  END IF;
  IF isinsert = 1 THEN
    INSERT INTO currency (Cur_Code, Cur_Name, Cur_Equal, IsBasic, Cur_Tafkit_Index, FracInPlural, FracInsingle,
        CurrInPlural, CurrInsingle, eFracInsingle, eCurrInsingle, Cur_Parts, cur_origin, cur_eorigin, cur_defroundval,
        cur_uuid, FracsInUnit, per_level, cur_minlimit, cur_maxlimit, cur_IsActive)
      VALUES (TRIM(p_code), TRIM(p_name), p_equal, IF(p_isbasic = 'Y', 'Y', 'N'), IFNULL(p_tafkit, ''),
        IFNULL(p_fracinplural, ''), IFNULL(p_fracinsingle, ''), IFNULL(p_currinplural, ''), IFNULL(p_currinsingle, ''),
        IFNULL(p_efracinsingle, ''), IFNULL(p_ecurrinsingle, ''), IFNULL(p_parts, ''), IFNULL(p_origin, ''),
        IFNULL(p_eorigin, ''), IFNULL(p_defroundval, 0), IF(IFNULL(p_uuid, '') = '', CAST(UUID() AS CHAR(36)), p_uuid),
        IFNULL(p_fracsinunit, 0), IFNULL(p_perlevel, 0), p_minlimit, p_maxlimit, IF(p_isactive = 'N', 'N', 'Y'));
    SET res = LAST_INSERT_ID();
  ELSE
    UPDATE currency SET Cur_Code = TRIM(p_code), Cur_Name = TRIM(p_name), Cur_Equal = p_equal,
        IsBasic = IF(p_isbasic = 'Y', 'Y', 'N'), Cur_Tafkit_Index = IFNULL(p_tafkit, ''),
        FracInPlural = IFNULL(p_fracinplural, ''), FracInsingle = IFNULL(p_fracinsingle, ''),
        CurrInPlural = IFNULL(p_currinplural, ''), CurrInsingle = IFNULL(p_currinsingle, ''),
        eFracInsingle = IFNULL(p_efracinsingle, ''), eCurrInsingle = IFNULL(p_ecurrinsingle, ''),
        Cur_Parts = IFNULL(p_parts, ''), cur_origin = IFNULL(p_origin, ''), cur_eorigin = IFNULL(p_eorigin, ''),
        cur_defroundval = IFNULL(p_defroundval, 0), cur_uuid = IF(IFNULL(p_uuid, '') = '', cur_uuid, p_uuid),
        FracsInUnit = IFNULL(p_fracsinunit, 0), per_level = IFNULL(p_perlevel, 0), cur_minlimit = p_minlimit,
        cur_maxlimit = p_maxlimit, cur_IsActive = IF(p_isactive = 'N', 'N', 'Y')
      WHERE Cur_id = p_id;
    SET res = p_id;
  END IF;
END main $$

-- Deletes a currency with its rate history. res: 1 deleted, 0 no such currency, -1 it is the
-- basic currency, -2 accounts, cards, documents or money moves still use it.
DROP PROCEDURE IF EXISTS acc_delete_currency $$
CREATE PROCEDURE acc_delete_currency(IN p_id INT, OUT res INT)
main: BEGIN
  SET res = CASE
    WHEN NOT EXISTS (SELECT 1 FROM currency WHERE Cur_id = p_id) THEN 0
    WHEN EXISTS (SELECT 1 FROM currency WHERE Cur_id = p_id AND IsBasic = 'Y') THEN -1
    WHEN EXISTS (SELECT 1 FROM acc_account WHERE cur_id = p_id)
      OR EXISTS (SELECT 1 FROM acc_bonds WHERE Cur_Id = p_id)
      OR EXISTS (SELECT 1 FROM acc_moneymoves WHERE cur_id = p_id)
      OR EXISTS (SELECT 1 FROM bill WHERE cur_id = p_id)
      OR EXISTS (SELECT 1 FROM client WHERE Cur_Id = p_id)
      OR EXISTS (SELECT 1 FROM cust_or WHERE cur_id = p_id)
      OR EXISTS (SELECT 1 FROM installment WHERE Cur_id = p_id)
      OR EXISTS (SELECT 1 FROM material WHERE cur_id = p_id) THEN -2
    ELSE 1 END;
  IF res <> 1 THEN
    LEAVE main;
  END IF;
  DELETE FROM currency_bulletin WHERE cb_curId = p_id;
  DELETE FROM currency WHERE Cur_id = p_id;
END main $$

-- ==== Stored account balances (begin) =========================================================
-- acc_account.acc_madeanBal, acc_daenBal and Acc_Balance summarise the journal:
-- - acc_madeanBal is the sum of the account's debit lines (MM_Val > 0), acc_daenBal the sum of
--   its credit lines (MM_Val < 0, so it is 0 or negative), Acc_Balance their sum (positive: a
--   debit balance). Keeping both sides tells an account that never moved (both 0) from one that
--   moved and balanced (the dormant-account report and the non-zero condition of the trial
--   balance and the final accounts rely on that).
-- - Only lines of posted vouchers (acc_bonds.bn_isposted = 'Y') count, in the basic currency:
--   a line's MM_Val is in its own currency, so it counts MM_Val * cur_equal, as the reports
--   convert it (their totals in the basic currency then agree with the figures). Lines whose
--   voucher row is missing count nowhere.
-- - A parent account carries the sums of its whole sub-tree, found by the dotted id path
--   acc_domain as the reports' sub-tree conditions find it, since the trial balance and the final
--   accounts list parents with the totals below them.
-- Triggers on acc_moneymoves and acc_bonds (made by the upgrade, see the company steps) call the
-- routines below, so every writer keeps the figures in its own transaction. They first lock one
-- row of acc_numbering_locks, so that writers touch account rows one at a time and never in
-- crossing orders (parents are shared by nearly every voucher). acc_RecalcBalances rebuilds the
-- figures of the whole company from the journal.

-- Serialises the writers of the figures until their transaction ends.
DROP PROCEDURE IF EXISTS acc_BalanceLock $$
CREATE PROCEDURE acc_BalanceLock()
BEGIN
  DECLARE held VARCHAR(50);
  -- a company without the lock row works unlocked, as before the row existed
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET held = NULL;
  SELECT lock_name INTO held FROM acc_numbering_locks WHERE lock_name = 'acc_balances' FOR UPDATE;
END $$

-- Adds a debit and a credit amount to an account and to each of its parents, root first.
DROP PROCEDURE IF EXISTS acc_BalanceAdd $$
CREATE PROCEDURE acc_BalanceAdd(IN p_accid INT, IN p_madean DOUBLE, IN p_daen DOUBLE)
BEGIN
  DECLARE path VARCHAR(255);
  DECLARE id INT;
  SET path = (SELECT IF(IFNULL(acc_domain, '') = '', CAST(Acc_Id AS CHAR), acc_domain)
                FROM acc_account WHERE Acc_Id = p_accid);
  WHILE IFNULL(path, '') <> '' DO
    SET id = CAST(SUBSTRING_INDEX(path, '.', 1) AS SIGNED);
    SET path = IF(LOCATE('.', path) > 0, SUBSTRING(path, LOCATE('.', path) + 1), '');
    UPDATE acc_account SET acc_madeanBal = acc_madeanBal + p_madean, acc_daenBal = acc_daenBal + p_daen,
        Acc_Balance = Acc_Balance + p_madean + p_daen
     WHERE Acc_Id = id;
  END WHILE;
END $$

-- One journal line of voucher p_bnid, of p_val in the basic currency, written (p_sign 1) or taken
-- away (-1).
DROP PROCEDURE IF EXISTS acc_BalanceLine $$
CREATE PROCEDURE acc_BalanceLine(IN p_bnid INT, IN p_accid INT, IN p_val DOUBLE, IN p_sign INT)
BEGIN
  DECLARE posted VARCHAR(1) DEFAULT NULL;
  -- a line whose voucher row is gone counts nowhere
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET posted = NULL;
  IF IFNULL(p_val, 0) <> 0 AND IFNULL(p_accid, 0) > 0 THEN
    CALL acc_BalanceLock();
    -- a locking read sees a posting that another session committed after this one began
    SELECT bn_isposted INTO posted FROM acc_bonds WHERE Bn_Id = p_bnid LOCK IN SHARE MODE;
    IF posted = 'Y' THEN
      CALL acc_BalanceAdd(p_accid, p_sign * IF(p_val > 0, p_val, 0), p_sign * IF(p_val < 0, p_val, 0));
    END IF;
  END IF;
END $$

-- Every line of voucher p_bnid added (p_sign 1, the voucher is posted) or taken away (-1).
DROP PROCEDURE IF EXISTS acc_BalanceBond $$
CREATE PROCEDURE acc_BalanceBond(IN p_bnid INT, IN p_sign INT)
BEGIN
  DECLARE done INT DEFAULT 0;
  DECLARE accid INT;
  DECLARE madean, daen DOUBLE;
  DECLARE bond_lines CURSOR FOR
    SELECT MM_Acc_Id, SUM(IF(MM_Val > 0, MM_Val * cur_equal, 0)), SUM(IF(MM_Val < 0, MM_Val * cur_equal, 0))
      FROM acc_moneymoves WHERE MM_Bn_Id = p_bnid GROUP BY MM_Acc_Id LOCK IN SHARE MODE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  CALL acc_BalanceLock();
  OPEN bond_lines;
  next_line: LOOP
    FETCH bond_lines INTO accid, madean, daen;
    IF done = 1 THEN
      LEAVE next_line;
    END IF;
    CALL acc_BalanceAdd(accid, p_sign * madean, p_sign * daen);
  END LOOP;
  CLOSE bond_lines;
END $$

-- A journal line inserted (old voucher 0), deleted (new voucher 0) or changed: what the triggers
-- of acc_moneymoves call before the row changes, with the values in the basic currency.
DROP PROCEDURE IF EXISTS acc_BalanceLineChange $$
CREATE PROCEDURE acc_BalanceLineChange(IN p_oldbnid INT, IN p_oldaccid INT, IN p_oldval DOUBLE,
    IN p_newbnid INT, IN p_newaccid INT, IN p_newval DOUBLE)
BEGIN
  IF NOT (p_oldbnid <=> p_newbnid AND p_oldaccid <=> p_newaccid AND p_oldval <=> p_newval) THEN
    CALL acc_BalanceLine(p_oldbnid, p_oldaccid, p_oldval, -1);
    CALL acc_BalanceLine(p_newbnid, p_newaccid, p_newval, 1);
  END IF;
END $$

-- A voucher row inserted (old id 0), deleted (new id 0), posted, unposted or renumbered: what
-- the triggers of acc_bonds call.
DROP PROCEDURE IF EXISTS acc_BalanceBondChange $$
CREATE PROCEDURE acc_BalanceBondChange(IN p_oldbnid INT, IN p_oldposted VARCHAR(1), IN p_newbnid INT,
    IN p_newposted VARCHAR(1))
BEGIN
  IF NOT (p_oldbnid <=> p_newbnid AND p_oldposted <=> p_newposted) THEN
    IF p_oldposted = 'Y' AND p_oldbnid > 0 THEN
      CALL acc_BalanceBond(p_oldbnid, -1);
    END IF;
    -- a new voucher has no lines yet, unless lines were written ahead of it
    IF p_newposted = 'Y' AND p_newbnid > 0
       AND (p_oldbnid > 0 OR EXISTS (SELECT 1 FROM acc_moneymoves WHERE MM_Bn_Id = p_newbnid)) THEN
      CALL acc_BalanceBond(p_newbnid, 1);
    END IF;
  END IF;
END $$

-- Rebuilds the figures of every account of the company from the journal.
DROP PROCEDURE IF EXISTS acc_RecalcBalances $$
CREATE PROCEDURE acc_RecalcBalances()
BEGIN
  INSERT IGNORE INTO acc_numbering_locks (lock_name) VALUES ('acc_balances');
  CALL acc_BalanceLock();
  DROP TEMPORARY TABLE IF EXISTS acc_bal_own_TEMP;
  CREATE TEMPORARY TABLE acc_bal_own_TEMP (Acc_Id INT NOT NULL PRIMARY KEY, madean DOUBLE, daen DOUBLE)
    ENGINE = MEMORY;
  INSERT INTO acc_bal_own_TEMP
    SELECT MM_Acc_Id, SUM(IF(MM_Val > 0, MM_Val * acc_moneymoves.cur_equal, 0)),
           SUM(IF(MM_Val < 0, MM_Val * acc_moneymoves.cur_equal, 0))
      FROM acc_moneymoves INNER JOIN acc_bonds ON acc_bonds.Bn_Id = acc_moneymoves.MM_Bn_Id
     WHERE acc_bonds.bn_isposted = 'Y' AND MM_Acc_Id > 0
     GROUP BY MM_Acc_Id;
  DROP TEMPORARY TABLE IF EXISTS acc_bal_tree_TEMP;
  CREATE TEMPORARY TABLE acc_bal_tree_TEMP (Acc_Id INT NOT NULL PRIMARY KEY, madean DOUBLE, daen DOUBLE)
    ENGINE = MEMORY;
  -- each account's own sums go to every id of its dotted path (itself and its parents)
  INSERT INTO acc_bal_tree_TEMP
    SELECT CAST(SUBSTRING_INDEX(rest, '.', 1) AS SIGNED), SUM(madean), SUM(daen) FROM (
      WITH RECURSIVE path (rest, madean, daen) AS (
        SELECT CAST(IF(IFNULL(acc_account.acc_domain, '') = '', acc_account.Acc_Id, acc_account.acc_domain)
                    AS CHAR(255)), own.madean, own.daen
          FROM acc_bal_own_TEMP own INNER JOIN acc_account ON acc_account.Acc_Id = own.Acc_Id
        UNION ALL
        SELECT SUBSTRING(rest, LOCATE('.', rest) + 1), madean, daen FROM path WHERE LOCATE('.', rest) > 0)
      SELECT rest, madean, daen FROM path) AS paths
     GROUP BY CAST(SUBSTRING_INDEX(rest, '.', 1) AS SIGNED);
  UPDATE acc_account LEFT JOIN acc_bal_tree_TEMP ON acc_bal_tree_TEMP.Acc_Id = acc_account.Acc_Id
     SET acc_account.acc_madeanBal = IFNULL(acc_bal_tree_TEMP.madean, 0),
         acc_account.acc_daenBal = IFNULL(acc_bal_tree_TEMP.daen, 0),
         acc_account.Acc_Balance = IFNULL(acc_bal_tree_TEMP.madean, 0) + IFNULL(acc_bal_tree_TEMP.daen, 0);
  DROP TEMPORARY TABLE IF EXISTS acc_bal_own_TEMP;
  DROP TEMPORARY TABLE IF EXISTS acc_bal_tree_TEMP;
END $$
-- ==== Stored account balances (end) ===========================================================

-- ==== Chart of accounts (begin) ===============================================================
-- 1 when journal lines (money moves) use the account, else 0.
DROP FUNCTION IF EXISTS acc_is_acc_inmoneymoves $$
CREATE FUNCTION acc_is_acc_inmoneymoves(accid INT) RETURNS INT READS SQL DATA
BEGIN
  RETURN IF(EXISTS (SELECT 1 FROM acc_moneymoves WHERE MM_Acc_Id = accid), 1, 0);
END $$

-- Inserts (isinsert 1) or updates one account of the chart. res: the account's id, or the first
-- rule the row breaks: -1 no name, -2 no code, -3 code taken, -4 no such parent, -5 the parent
-- is the account itself or lies below it, -6 no such account (update), -7 journal lines use the
-- parent, -8 uuid taken, -9 no such currency, -10 name taken. The parent's children count and
-- the dotted id path (acc_domain) follow. No argument is run as SQL: the program writes the
-- custom fields itself, so p_customfields, p_ctime, p_manipulatebranch, p_syncimport and
-- p_correctbranch are accepted for the callers' sake: the table keeps no creation time and
-- branches are taken as given. The balance figures (p_balance, p_madeanbal, p_daenbal) are
-- accepted likewise: the journal keeps them (see the stored account balances); a new account
-- starts at 0, and one that changes its parent takes its figures along to its new parents.
DROP PROCEDURE IF EXISTS acc_insup_account $$
CREATE PROCEDURE acc_insup_account(IN isinsert INT, IN p_id INT, IN p_code VARCHAR(255), IN p_name VARCHAR(255),
    IN p_father INT, IN p_final INT, IN p_type INT, IN p_sons INT, IN p_isfreez VARCHAR(10), IN p_balance DOUBLE,
    IN p_ctime DATE, IN p_uid INT, IN p_rid INT, IN p_curid INT, IN p_ename VARCHAR(255), IN p_direct INT,
    IN p_alertdirc INT, IN p_maxval DOUBLE, IN p_madeanbal DOUBLE, IN p_daenbal DOUBLE, IN p_perlevel INT,
    IN p_note VARCHAR(255), IN p_brid INT, IN p_uuid VARCHAR(255), IN p_manipulatebranch INT, IN p_syncimport INT,
    IN p_correctbranch INT, IN p_vatper DOUBLE, IN p_curlist VARCHAR(255), IN p_customfields TEXT,
    IN p_forcecc VARCHAR(10), OUT res INT)
main: BEGIN
  DECLARE own INT DEFAULT IF(isinsert = 1, 0, p_id);
  DECLARE oldfather INT DEFAULT 0;
  DECLARE newid INT;
  DECLARE fdomain VARCHAR(255) DEFAULT '';
  SET p_father = IFNULL(p_father, 0), p_code = TRIM(IFNULL(p_code, '')), p_name = TRIM(IFNULL(p_name, ''));
  SET p_uuid = IFNULL(p_uuid, '');
  IF p_uuid = 'getnewuuid' THEN
    SET p_uuid = '';
  END IF;
  IF isinsert <> 1 THEN
    SELECT IFNULL(Acc_FatherAcc, 0) INTO oldfather FROM acc_account WHERE Acc_Id = p_id;
  END IF;
  SET res = CASE
    WHEN p_name = '' THEN -1
    WHEN p_code = '' THEN -2
    WHEN EXISTS (SELECT 1 FROM acc_account WHERE Acc_Code = p_code AND Acc_Id <> own) THEN -3
    WHEN p_father > 0 AND NOT EXISTS (SELECT 1 FROM acc_account WHERE Acc_Id = p_father) THEN -4
    WHEN isinsert <> 1 AND NOT EXISTS (SELECT 1 FROM acc_account WHERE Acc_Id = p_id) THEN -6
    WHEN isinsert <> 1 AND p_father > 0 AND (p_father = p_id OR EXISTS (
      SELECT 1 FROM acc_account WHERE Acc_Id = p_father
         AND CONCAT('.', acc_domain, '.') LIKE CONCAT('%.', p_id, '.%'))) THEN -5
    WHEN p_father > 0 AND p_father <> oldfather AND acc_is_acc_inmoneymoves(p_father) = 1 THEN -7
    WHEN p_uuid <> '' AND EXISTS (SELECT 1 FROM acc_account WHERE acc_uuid = p_uuid AND Acc_Id <> own) THEN -8
    WHEN NOT EXISTS (SELECT 1 FROM currency WHERE Cur_id = p_curid) THEN -9
    WHEN EXISTS (SELECT 1 FROM acc_account WHERE Acc_Name = p_name AND Acc_Id <> own) THEN -10
    ELSE 0 END;
  IF res <> 0 THEN
    LEAVE main;
  END IF;
  IF isinsert = 1 THEN
    INSERT INTO acc_account (Acc_Id, Acc_Type, acc_r_id, Acc_Code, Acc_Name, Acc_ename, cur_id, Acc_IsFreez,
        Acc_FatherAcc, Acc_direct, acc_alertdirc, acc_maxval, Acc_FinalAcc, acc_madeanBal, acc_daenBal, Acc_Balance,
        Acc_UId, Acc_Sons, per_level, acc_note, acc_brid, acc_uuid, acc_vatper, acc_curlist, acc_forcecc)
      VALUES (IF(IFNULL(p_id, 0) > 0, p_id, NULL), IFNULL(p_type, 0), IFNULL(p_rid, 0), p_code, p_name,
        IFNULL(p_ename, ''), p_curid, IF(p_isfreez = 'Y', 'Y', 'N'), p_father, IFNULL(p_direct, 0),
        IFNULL(p_alertdirc, 0), IFNULL(p_maxval, 0), IFNULL(p_final, 0), 0, 0, 0, IFNULL(p_uid, 0), 0,
        IFNULL(p_perlevel, 0),
        IFNULL(p_note, ''), IFNULL(p_brid, 0), IF(p_uuid = '', CAST(UUID() AS CHAR(36)), p_uuid),
        IFNULL(p_vatper, 0), IFNULL(p_curlist, ''), IF(p_forcecc = 'Y', 'Y', 'N'));
    SET newid = IF(IFNULL(p_id, 0) > 0, p_id, LAST_INSERT_ID());
    UPDATE acc_account SET Acc_Sons = Acc_Sons + 1 WHERE Acc_Id = p_father AND p_father > 0;
    SELECT IFNULL(acc_domain, '') INTO fdomain FROM acc_account WHERE Acc_Id = p_father;
    UPDATE acc_account SET acc_domain = IF(fdomain = '', CAST(newid AS CHAR), CONCAT(fdomain, '.', newid))
     WHERE Acc_Id = newid;
  ELSE
    IF oldfather <> p_father THEN
      -- before the row lock below: writers of the figures lock in this order
      CALL acc_BalanceLock();
    END IF;
    UPDATE acc_account SET Acc_Type = IFNULL(p_type, 0), acc_r_id = IFNULL(p_rid, 0), Acc_Code = p_code,
        Acc_Name = p_name, Acc_ename = IFNULL(p_ename, ''), cur_id = p_curid, Acc_IsFreez = IF(p_isfreez = 'Y', 'Y', 'N'),
        Acc_FatherAcc = p_father, Acc_direct = IFNULL(p_direct, 0), acc_alertdirc = IFNULL(p_alertdirc, 0),
        acc_maxval = IFNULL(p_maxval, 0), Acc_FinalAcc = IFNULL(p_final, 0), Acc_UId = IFNULL(p_uid, 0),
        per_level = IFNULL(p_perlevel, 0),
        acc_note = IFNULL(p_note, ''), acc_brid = IFNULL(p_brid, 0),
        acc_uuid = IF(p_uuid = '', acc_uuid, p_uuid), acc_vatper = IFNULL(p_vatper, 0),
        acc_curlist = IFNULL(p_curlist, ''), acc_forcecc = IF(p_forcecc = 'Y', 'Y', 'N')
      WHERE Acc_Id = p_id;
    SET newid = p_id;
    IF oldfather <> p_father THEN
      UPDATE acc_account SET Acc_Sons = GREATEST(Acc_Sons - 1, 0) WHERE Acc_Id = oldfather AND oldfather > 0;
      UPDATE acc_account SET Acc_Sons = Acc_Sons + 1 WHERE Acc_Id = p_father AND p_father > 0;
      CALL acc_ReBuildAccDomain(newid);
      -- the paths changed: the parents' figures follow (rare, so the whole chart is rebuilt)
      CALL acc_RecalcBalances();
    END IF;
  END IF;
  SET res = newid;
END main $$

-- Deletes one account with its son-account rows. res: 1 deleted, 0 no such account, or the first
-- reason it stays: -1 it has child accounts, -2 journal lines use it, -3 a client uses it,
-- -4 bills use it, -5 accounts name it as their final account, -6 a spread account lists it
-- among its sons, -7 cost centres are linked to it.
DROP PROCEDURE IF EXISTS acc_delete_account $$
CREATE PROCEDURE acc_delete_account(IN p_id INT, OUT res INT)
main: BEGIN
  DECLARE father INT DEFAULT 0;
  SET res = CASE
    WHEN NOT EXISTS (SELECT 1 FROM acc_account WHERE Acc_Id = p_id) THEN 0
    WHEN EXISTS (SELECT 1 FROM acc_account WHERE Acc_FatherAcc = p_id AND Acc_Id <> p_id) THEN -1
    WHEN acc_is_acc_inmoneymoves(p_id) = 1 THEN -2
    WHEN EXISTS (SELECT 1 FROM client WHERE Client_Acc_ID = p_id) THEN -3
    WHEN EXISTS (SELECT 1 FROM bill WHERE Bill_Madeen_Acc = p_id OR Bill_Dean_Acc = p_id) THEN -4
    WHEN EXISTS (SELECT 1 FROM acc_account WHERE Acc_FinalAcc = p_id AND Acc_Id <> p_id) THEN -5
    WHEN EXISTS (SELECT 1 FROM acc_sons WHERE Acc_Id = p_id) THEN -6
    WHEN EXISTS (SELECT 1 FROM cc_acc WHERE Acc_Id = p_id) THEN -7
    ELSE 1 END;
  IF res <> 1 THEN
    LEAVE main;
  END IF;
  SELECT IFNULL(Acc_FatherAcc, 0) INTO father FROM acc_account WHERE Acc_Id = p_id;
  DELETE FROM acc_sons WHERE Acc_FId = p_id;
  DELETE FROM acc_account WHERE Acc_Id = p_id;
  UPDATE acc_account SET Acc_Sons = GREATEST(Acc_Sons - 1, 0) WHERE Acc_Id = father AND father > 0;
END main $$

-- Inserts (mode 1) or updates one son-account row of a spread account. res: the row's id.
DROP PROCEDURE IF EXISTS acc_insup_acc_sons $$
CREATE PROCEDURE acc_insup_acc_sons(IN mode INT, IN p_id INT, IN p_fid INT, IN p_accid INT, IN p_per DOUBLE,
    IN p_ccid INT, IN p_uuid VARCHAR(255), OUT res INT)
BEGIN
  SET p_uuid = IF(IFNULL(p_uuid, '') IN ('', 'getnewuuid'), CAST(UUID() AS CHAR(36)), p_uuid);
  IF mode = 1 OR IFNULL(p_id, 0) <= 0 OR NOT EXISTS (SELECT 1 FROM acc_sons WHERE accson_id = p_id) THEN
    INSERT INTO acc_sons (accson_id, Acc_Per, Acc_Id, Acc_FId, acc_ccid, accson_uuid)
      VALUES (IF(IFNULL(p_id, 0) > 0, p_id, NULL), IFNULL(p_per, 0), p_accid, p_fid, IFNULL(p_ccid, 0), p_uuid);
    SET res = IF(IFNULL(p_id, 0) > 0, p_id, LAST_INSERT_ID());
  ELSE
    UPDATE acc_sons SET Acc_Per = IFNULL(p_per, 0), Acc_Id = p_accid, Acc_FId = p_fid, acc_ccid = IFNULL(p_ccid, 0),
        accson_uuid = p_uuid WHERE accson_id = p_id;
    SET res = p_id;
  END IF;
END $$
-- ==== Chart of accounts (end) =================================================================

-- ==== Vouchers: journal lines and posting (begin) =============================================
-- Inserts one journal line of voucher p_bnid. The new row's id is the connection's
-- LAST_INSERT_ID() afterwards. p_id (always 0), the currency-difference flag and the posted flag
-- are accepted for the callers' sake: a line's posting follows its voucher's bn_isposted.
DROP PROCEDURE IF EXISTS acc_insup_acc_moneymoves $$
CREATE PROCEDURE acc_insup_acc_moneymoves(IN p_id INT, IN p_bnid INT, IN p_accid INT, IN p_val DOUBLE,
    IN p_cc INT, IN p_note VARCHAR(250), IN p_bdid INT, IN p_curid INT, IN p_curequal DECIMAL(40,16),
    IN p_client_accid INT, IN p_isbasic VARCHAR(1), IN p_amount DOUBLE, IN p_date DATE, IN p_rid VARCHAR(50),
    IN p_raccid INT, IN p_perlevel INT, IN p_delid INT, IN p_raccautoset VARCHAR(1), IN p_curdiff INT,
    IN p_posted INT, IN p_vatper DOUBLE, IN p_vatval DOUBLE)
BEGIN
  INSERT INTO acc_moneymoves (MM_Id, MM_Bn_Id, MM_Acc_Id, MM_Val, MM_CC, MM_Note, MM_BD_ID, cur_id, cur_equal,
                              Client_accid, IS_Basic, m_amount, mm_Date, mm_r_id, MM_RAcc_Id, per_level, mm_delid,
                              mm_racc_autoset, mm_vatper, mm_vatval)
  VALUES (NULL, p_bnid, p_accid, p_val, p_cc, IFNULL(p_note, ''), p_bdid, p_curid, p_curequal, p_client_accid,
          IF(p_isbasic = 'Y', 'Y', 'N'), p_amount, p_date, IFNULL(p_rid, ''), p_raccid, p_perlevel, p_delid,
          IF(p_raccautoset = 'Y', 'Y', 'N'), p_vatper, p_vatval);
END $$

-- Deletes the stored journal lines of a voucher with their details.
DROP PROCEDURE IF EXISTS acc_delete_bonddetatis $$
CREATE PROCEDURE acc_delete_bonddetatis(IN p_bnid INT)
BEGIN
  -- the balance lock before the deletes lock the lines: writers of the stored balances take it
  -- first (see the stored account balances)
  CALL acc_BalanceLock();
  DELETE acc_mmdet FROM acc_mmdet INNER JOIN acc_moneymoves ON acc_moneymoves.MM_Id = acc_mmdet.mmdet_mm_id
   WHERE acc_moneymoves.MM_Bn_Id = p_bnid;
  DELETE FROM acc_moneymoves WHERE MM_Bn_Id = p_bnid;
END $$

-- Marks a voucher posted (its lines count as posted with it).
DROP PROCEDURE IF EXISTS acc_SetBnPosted $$
CREATE PROCEDURE acc_SetBnPosted(IN p_bnid INT)
BEGIN
  UPDATE acc_bonds SET bn_isposted = 'Y' WHERE Bn_Id = p_bnid;
END $$

-- ==== Vouchers: journal lines and posting (end) ===============================================

-- ==== Bill numbers and bill headers ===========================================================
-- The numbering of bills and the writing of a bill header row. A bill number (bill_tid)
-- continues the series of its type, or of the numbering group the type belongs to
-- (bill_type.btype_billnumberingtype: the group's type ids, each in double quotes), per branch
-- when asked, starting at the first number the type's number format gives (base). With a
-- formatted number (a date or branch prefix) only the numbers with that prefix belong to the
-- series. Numbers stay unique when several workstations save at once: the header routine locks
-- the rows of the group's types until the saving transaction ends.

-- The ids of the numbering group of a type, as a comma list without quotes (the type alone
-- when it belongs to no group).
DROP FUNCTION IF EXISTS acc_BillNumberGroup $$
CREATE FUNCTION acc_BillNumberGroup(p_type INT) RETURNS TEXT READS SQL DATA
BEGIN
  DECLARE grp TEXT DEFAULT '';
  SELECT IFNULL(REPLACE(REPLACE(btype_billnumberingtype, '"', ''), ' ', ''), '') INTO grp
    FROM bill_type WHERE BType_ID = p_type;
  RETURN IF(IFNULL(grp, '') = '', CAST(p_type AS CHAR), grp);
END $$

-- 1 when a bill number belongs to the series: its type in the group, its branch (per branch),
-- its date up to p_upto (when given) and, with a formatted number, the prefix of the base.
DROP FUNCTION IF EXISTS acc_BillInNumberSeries $$
CREATE FUNCTION acc_BillInNumberSeries(b_type INT, b_brid INT, b_date DATE, b_tid BIGINT, p_group TEXT,
    p_perbranch INT, p_brid INT, p_upto DATE, p_base BIGINT, p_formated BIGINT) RETURNS INT DETERMINISTIC
BEGIN
  IF FIND_IN_SET(b_type, p_group) = 0 THEN RETURN 0; END IF;
  IF p_perbranch = 1 AND IFNULL(b_brid, 0) <> p_brid THEN RETURN 0; END IF;
  IF p_upto IS NOT NULL AND b_date > p_upto THEN RETURN 0; END IF;
  IF IFNULL(p_formated, 0) <> 0 THEN
    IF LENGTH(CAST(b_tid AS CHAR)) <> LENGTH(CAST(p_base AS CHAR))
       OR LEFT(CAST(b_tid AS CHAR), LENGTH(CAST(p_formated AS CHAR))) <> CAST(p_formated AS CHAR) THEN
      RETURN 0;
    END IF;
  END IF;
  RETURN 1;
END $$

-- The next number of a series: one above its highest number, at least base; with p_release the
-- lowest free number from base on (numbers of deleted bills are taken again).
DROP FUNCTION IF EXISTS acc_NextBillTid $$
CREATE FUNCTION acc_NextBillTid(p_type INT, p_base BIGINT, p_brid INT, p_perbranch INT, p_upto DATE,
    p_formated BIGINT, p_release INT, p_ownbill INT) RETURNS BIGINT READS SQL DATA
BEGIN
  DECLARE grp TEXT DEFAULT acc_BillNumberGroup(p_type);
  DECLARE top BIGINT DEFAULT NULL;
  DECLARE gap BIGINT DEFAULT NULL;
  SET p_base = GREATEST(IFNULL(p_base, 1), 1);
  IF p_release = 1 THEN
    IF NOT EXISTS (SELECT 1 FROM bill WHERE Bill_ID <> p_ownbill AND bill_tid = p_base
                     AND acc_BillInNumberSeries(Bill_Type_ID, bill_brid, Movement_Date, bill_tid, grp, p_perbranch,
                                                p_brid, p_upto, p_base, p_formated) = 1) THEN
      RETURN p_base;
    END IF;
    SELECT MIN(a.bill_tid) + 1 INTO gap FROM bill a
     WHERE a.Bill_ID <> p_ownbill AND a.bill_tid >= p_base
       AND acc_BillInNumberSeries(a.Bill_Type_ID, a.bill_brid, a.Movement_Date, a.bill_tid, grp, p_perbranch, p_brid,
                                  p_upto, p_base, p_formated) = 1
       AND NOT EXISTS (SELECT 1 FROM bill b WHERE b.Bill_ID <> p_ownbill AND b.bill_tid = a.bill_tid + 1
                         AND acc_BillInNumberSeries(b.Bill_Type_ID, b.bill_brid, b.Movement_Date, b.bill_tid, grp,
                                                    p_perbranch, p_brid, p_upto, p_base, p_formated) = 1);
    RETURN IFNULL(gap, p_base);
  END IF;
  IF grp = CAST(p_type AS CHAR) THEN
    -- A type numbered alone: its numbers from the highest down (index on type and number), so
    -- that a save does not read every bill of the type.
    BEGIN
      DECLARE CONTINUE HANDLER FOR NOT FOUND SET top = NULL;
      SELECT bill_tid INTO top FROM bill
       WHERE Bill_Type_ID = p_type AND Bill_ID <> p_ownbill
         AND acc_BillInNumberSeries(Bill_Type_ID, bill_brid, Movement_Date, bill_tid, grp, p_perbranch, p_brid,
                                    p_upto, p_base, p_formated) = 1
       ORDER BY bill_tid DESC LIMIT 1;
    END;
  ELSE
    SELECT MAX(bill_tid) INTO top FROM bill
     WHERE Bill_ID <> p_ownbill
       AND acc_BillInNumberSeries(Bill_Type_ID, bill_brid, Movement_Date, bill_tid, grp, p_perbranch, p_brid, p_upto,
                                  p_base, p_formated) = 1;
  END IF;
  RETURN GREATEST(p_base, IFNULL(top, 0) + 1);
END $$

-- The next reference number of the bills of a type's series: one above the highest numeric one.
DROP FUNCTION IF EXISTS acc_NextBillRid $$
CREATE FUNCTION acc_NextBillRid(p_type INT, p_brid INT, p_perbranch INT, p_ownbill INT) RETURNS BIGINT READS SQL DATA
BEGIN
  DECLARE grp TEXT DEFAULT acc_BillNumberGroup(p_type);
  DECLARE top BIGINT DEFAULT NULL;
  SELECT MAX(CAST(R_ID AS UNSIGNED)) INTO top FROM bill
   WHERE Bill_ID <> p_ownbill AND R_ID REGEXP '^[0-9]+$'
     AND acc_BillInNumberSeries(Bill_Type_ID, bill_brid, Movement_Date, bill_tid, grp, p_perbranch, p_brid, NULL, 0,
                                0) = 1;
  RETURN IFNULL(top, 0) + 1;
END $$

-- res: the next bill id (p_isbillid, or bill ids as numbers with p_usebillid), the next
-- reference number (p_newrid), else the next number of the type's series (see above). p_sbrid
-- and p_subbr (the session's branch and its sub-branches) are accepted for the callers' sake.
DROP PROCEDURE IF EXISTS acc_GetBillNewID $$
CREATE PROCEDURE acc_GetBillNewID(IN p_type INT, IN p_base BIGINT, IN p_brid INT, IN p_sbrid INT, IN p_subbr TEXT,
    IN p_isbillid INT, IN p_newrid INT, IN p_upto DATE, IN p_usebillid INT, IN p_perbranch INT,
    IN p_formated BIGINT, OUT res VARCHAR(50))
BEGIN
  IF p_isbillid = 1 OR p_usebillid = 1 THEN
    SELECT CAST(IFNULL(MAX(Bill_ID), 0) + 1 AS CHAR) INTO res FROM bill;
  ELSEIF p_newrid = 1 THEN
    SET res = CAST(acc_NextBillRid(p_type, p_brid, p_perbranch, 0) AS CHAR);
  ELSE
    SET res = CAST(acc_NextBillTid(p_type, p_base, p_brid, p_perbranch, p_upto, p_formated, 0, 0) AS CHAR);
  END IF;
END $$

-- Inserts (isinsert 1) or updates one bill header. A new number is drawn for a new bill whose
-- number is 0 or when p_gennew asks, unless p_sametid keeps the given one; with p_usebillid the
-- number is the bill's id. p_genrid draws a new reference number. A null status keeps the
-- stored one (0 for a new bill); a null creation time is now() for a new bill and kept on an
-- update. resbillid, resbilltid and resrid answer the id, the number and the reference number.
DROP PROCEDURE IF EXISTS acc_insup_bill $$
CREATE PROCEDURE acc_insup_bill(IN isinsert INT, IN p_id INT, IN p_client INT, IN p_type INT, IN p_no INT,
    IN p_bond INT, IN p_total DOUBLE, IN p_user INT, IN p_active VARCHAR(5), IN p_cdate DATE, IN p_notes TEXT,
    IN p_madeen INT, IN p_dean INT, IN p_mdate DATE, IN p_opkind INT, IN p_audit VARCHAR(5), IN p_paytype VARCHAR(5),
    IN p_rid VARCHAR(50), IN p_man INT, IN p_cc INT, IN p_payment DOUBLE, IN p_cur INT, IN p_curequal DOUBLE,
    IN p_clientacc INT, IN p_origin INT, IN p_originid INT, IN p_tb INT, IN p_ctime TIME, IN p_checktime DATETIME,
    IN p_tid BIGINT, IN p_disc DOUBLE, IN p_del INT, IN p_delper DOUBLE, IN p_pos INT, IN p_level INT,
    IN p_prepaidsn VARCHAR(255), IN p_cashtype INT, IN p_cashper DOUBLE, IN p_billadd DOUBLE,
    IN p_cdatetime DATETIME, IN p_brid INT, IN p_alteruid INT, IN p_alterdatetime DATETIME, IN p_resdetid INT,
    IN p_status INT, IN p_vatval DOUBLE, IN p_vatstat INT, IN p_inscomp INT, IN p_inscard VARCHAR(100),
    IN p_insclass INT, IN p_insval DOUBLE, IN p_printcount INT, IN p_uuid VARCHAR(50), IN p_tobrid INT,
    IN p_extref1 INT, IN p_extref2 INT, IN p_gennew INT, IN p_release INT, IN p_sbrid INT, IN p_subbr TEXT,
    IN p_usebillid INT, IN p_perbranch INT, IN p_sametid INT, IN p_base BIGINT, IN p_formated BIGINT,
    IN p_genrid INT, OUT resbillid INT, OUT resbilltid BIGINT, OUT resrid VARCHAR(50))
BEGIN
  DECLARE v_id INT DEFAULT IF(isinsert = 1, 0, p_id);
  DECLARE v_tid BIGINT DEFAULT IFNULL(p_tid, 0);
  DECLARE v_rid VARCHAR(50) DEFAULT IFNULL(p_rid, '');
  DECLARE v_grp TEXT DEFAULT acc_BillNumberGroup(p_type);
  DECLARE v_draw INT DEFAULT 0;
  DECLARE v_locked INT DEFAULT 0;
  SET v_draw = p_sametid = 0 AND p_usebillid <> 1 AND (p_gennew = 1 OR (isinsert = 1 AND v_tid = 0));
  IF v_draw = 1 OR p_genrid = 1 THEN
    -- Holds the group's type rows until the transaction ends: one number per saving workstation.
    SELECT COUNT(*) INTO v_locked FROM bill_type WHERE FIND_IN_SET(BType_ID, v_grp) > 0 FOR UPDATE;
  END IF;
  IF v_draw = 1 THEN
    SET v_tid = acc_NextBillTid(p_type, p_base, p_brid, p_perbranch, NULL, p_formated, p_release, v_id);
  END IF;
  IF p_genrid = 1 THEN
    SET v_rid = CAST(acc_NextBillRid(p_type, p_brid, p_perbranch, v_id) AS CHAR);
  END IF;
  IF isinsert = 1 THEN
    INSERT INTO bill (Bill_ID, Client_ID, Bill_Type_ID, Bill_No, Bill_Bonds_ID, total, User_ID, Is_Active, Create_Date,
        Notes, Bill_Madeen_Acc, Bill_Dean_Acc, Movement_Date, Operation_Kind, Is_Audit, Pay_Type, R_ID, Bill_Man_ID,
        cc_id, Payment_Val, cur_id, Cur_Equal, Client_accid, Bill_Orgin, Bill_OrginId, tb_id, Create_Time,
        Bill_CheckTime, bill_tid, bill_disc, Del_id, Del_Pers, Pos_id, per_level, bill_prepaidsn, cashtype, cashper,
        BillAdd, bill_cdatetime, bill_brid, alteruid, alterdatetime, bill_resdetid, bill_status, bill_vatval,
        bill_vatstat, bill_inscomp_id, bill_insCardno, bill_insclass_id, bill_insval, bill_printcount, bill_uuid,
        bill_tobrid, bill_extref1, bill_extref2)
      VALUES (NULL, p_client, p_type, p_no, p_bond, p_total, p_user, p_active, p_cdate, p_notes, p_madeen, p_dean,
        p_mdate, p_opkind, p_audit, p_paytype, v_rid, p_man, p_cc, p_payment, p_cur, p_curequal, p_clientacc,
        p_origin, p_originid, p_tb, p_ctime, p_checktime, v_tid, p_disc, p_del, p_delper, p_pos, p_level,
        p_prepaidsn, p_cashtype, p_cashper, p_billadd, IFNULL(p_cdatetime, NOW()), p_brid, p_alteruid,
        p_alterdatetime, p_resdetid, IFNULL(p_status, 0), p_vatval, p_vatstat, p_inscomp, p_inscard, p_insclass,
        p_insval, p_printcount, IF(IFNULL(p_uuid, '') IN ('', 'getnewuuid'), CAST(UUID() AS CHAR(36)), p_uuid),
        p_tobrid, p_extref1, p_extref2);
    SET v_id = LAST_INSERT_ID();
  ELSE
    UPDATE bill SET Client_ID = p_client, Bill_Type_ID = p_type, Bill_No = p_no, Bill_Bonds_ID = p_bond,
        total = p_total, User_ID = p_user, Is_Active = p_active, Create_Date = p_cdate, Notes = p_notes,
        Bill_Madeen_Acc = p_madeen, Bill_Dean_Acc = p_dean, Movement_Date = p_mdate, Operation_Kind = p_opkind,
        Is_Audit = p_audit, Pay_Type = p_paytype, R_ID = v_rid, Bill_Man_ID = p_man, cc_id = p_cc,
        Payment_Val = p_payment, cur_id = p_cur, Cur_Equal = p_curequal, Client_accid = p_clientacc,
        Bill_Orgin = p_origin, Bill_OrginId = p_originid, tb_id = p_tb, Create_Time = p_ctime,
        Bill_CheckTime = p_checktime, bill_tid = v_tid, bill_disc = p_disc, Del_id = p_del, Del_Pers = p_delper,
        Pos_id = p_pos, per_level = p_level, bill_prepaidsn = p_prepaidsn, cashtype = p_cashtype,
        cashper = p_cashper, BillAdd = p_billadd, bill_cdatetime = IFNULL(p_cdatetime, bill_cdatetime),
        bill_brid = p_brid, alteruid = p_alteruid, alterdatetime = p_alterdatetime, bill_resdetid = p_resdetid,
        bill_status = IFNULL(p_status, bill_status), bill_vatval = p_vatval, bill_vatstat = p_vatstat,
        bill_inscomp_id = p_inscomp, bill_insCardno = p_inscard, bill_insclass_id = p_insclass,
        bill_insval = p_insval, bill_printcount = p_printcount,
        bill_uuid = IF(IFNULL(p_uuid, '') IN ('', 'getnewuuid'), bill_uuid, p_uuid), bill_tobrid = p_tobrid,
        bill_extref1 = p_extref1, bill_extref2 = p_extref2
      WHERE Bill_ID = v_id;
  END IF;
  IF p_usebillid = 1 AND p_sametid = 0 THEN
    SET v_tid = v_id;
    UPDATE bill SET bill_tid = v_tid WHERE Bill_ID = v_id;
  END IF;
  SET resbillid = v_id, resbilltid = v_tid, resrid = v_rid;
END $$
-- ==== end of bill numbers and bill headers =====================================================

-- ==== cross tables ==============================================================================
-- Lays the sums of table p_table out as a cross table and returns it as one result set: a row per
-- value of the row code field p_rowcode (the row name p_rowname and the code are its first two
-- columns; rows in code order), a column per value of the column name field p_colname (named by
-- that value, in the order of its smallest p_colcode), each cell the sum of p_value (0 where the
-- pair has no row). With p_totals 1 a last column and a last row, both captioned p_caption, hold
-- the totals. p_rowid and p_colid keep the callers' argument order. Every name must be plain.
DROP PROCEDURE IF EXISTS acc_pivot_tables $$
CREATE PROCEDURE acc_pivot_tables(IN p_rowname VARCHAR(64), IN p_rowid VARCHAR(64), IN p_rowcode VARCHAR(64),
                                  IN p_colname VARCHAR(64), IN p_colid VARCHAR(64), IN p_colcode VARCHAR(64),
                                  IN p_value VARCHAR(64), IN p_table VARCHAR(200), IN p_totals INT,
                                  IN p_caption VARCHAR(255))
BEGIN
  DECLARE v_tb, v_rn, v_rc, v_cn, v_cc, v_val, v_tot VARCHAR(260);
  SET v_tb = acc_CheckTableName(p_table), v_rn = acc_CheckTableName(p_rowname),
      v_rc = acc_CheckTableName(p_rowcode), v_cn = acc_CheckTableName(p_colname),
      v_cc = acc_CheckTableName(p_colcode), v_val = acc_CheckTableName(p_value),
      v_tot = CONCAT('`', REPLACE(IFNULL(p_caption, ''), '`', '``'), '`');
  SET SESSION group_concat_max_len = 1000000;
  SET @acc_pv_cols = NULL, @acc_pv_tot = NULL, @acc_pv_names = NULL;
  -- One sum per column value (no value and an empty one are the same column): the value reaches
  -- the statement quoted, and names its column (back quotes doubled, "-" when empty, at most 64
  -- characters, the server's limit).
  SET @acc_pv_sql = CONCAT(
      'SELECT GROUP_CONCAT(CONCAT(''sum(if(IFNULL(', v_cn, ','''''''')='', QUOTE(n), '',', v_val, ',0)) as `'', nm, ''`'') ',
      'ORDER BY c, n SEPARATOR '',''), ',
      'GROUP_CONCAT(CONCAT(''sum(`'', nm, ''`)'') ORDER BY c, n SEPARATOR '',''), ',
      'GROUP_CONCAT(CONCAT(''`'', nm, ''`'') ORDER BY c, n SEPARATOR '','') ',
      'INTO @acc_pv_cols, @acc_pv_tot, @acc_pv_names FROM (SELECT IFNULL(', v_cn, ', '''') AS n, MIN(', v_cc,
      ') AS c, REPLACE(LEFT(IF(IFNULL(', v_cn, ', '''') = '''', ''-'', ', v_cn, '), 64), ''`'', ''``'') AS nm FROM ',
      v_tb, ' GROUP BY IFNULL(', v_cn, ', '''')) acc_pv_c');
  PREPARE acc_pv_stmt FROM @acc_pv_sql;
  EXECUTE acc_pv_stmt;
  DEALLOCATE PREPARE acc_pv_stmt;
  SET @acc_pv_rows = CONCAT('SELECT MIN(', v_rn, ') AS ', v_rn, ', ', v_rc, IFNULL(CONCAT(', ', @acc_pv_cols), ''),
                            IF(p_totals = 1, CONCAT(', SUM(', v_val, ') AS ', v_tot), ''), ' FROM ', v_tb,
                            ' GROUP BY ', v_rc);
  IF p_totals = 1 THEN
    SET @acc_pv_sql = CONCAT('SELECT ', v_rn, ', ', v_rc, IFNULL(CONCAT(', ', @acc_pv_names), ''), ', ', v_tot,
                             ' FROM ((SELECT acc_pv_r.*, 0 AS acc_pv_last FROM (', @acc_pv_rows,
                             ') acc_pv_r) UNION ALL (SELECT ', QUOTE(IFNULL(p_caption, '')), ', NULL',
                             IFNULL(CONCAT(', ', @acc_pv_tot), ''), ', SUM(', v_tot, '), 1 FROM (', @acc_pv_rows,
                             ') acc_pv_t)) acc_pv_all ORDER BY acc_pv_last, 2');
  ELSE
    SET @acc_pv_sql = CONCAT(@acc_pv_rows, ' ORDER BY 2');
  END IF;
  PREPARE acc_pv_stmt FROM @acc_pv_sql;
  EXECUTE acc_pv_stmt;
  DEALLOCATE PREPARE acc_pv_stmt;
END $$
-- ==== end of cross tables =======================================================================

DELIMITER ;
